/*
 * Converts between UTF-8 and GBK with iconv, filling a 256-byte buffer at a time and putting '?'
 * for each byte that will not convert.
 */
#include "TextCodec.h"

#include <cerrno>
#include <iconv.h>

namespace {

std::string Convert(const std::string& in, const char* to, const char* from)
{
    iconv_t cd = iconv_open(to, from);
    // When iconv cannot open the pair, the input comes back unconverted.
    if (cd == reinterpret_cast<iconv_t>(-1))
        return in;
    std::string out;
    out.reserve(in.size() * 3 / 2 + 4);
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char buf[256];
    while (srcLeft > 0) {
        char* dst = buf;
        size_t dstLeft = sizeof buf;
        const size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buf, dst - buf);
        if (rc == static_cast<size_t>(-1)) {
            // E2BIG only means buf is full; its bytes are already appended, so the loop resumes
            // where iconv stopped.
            if (errno == E2BIG)
                continue;
            // Invalid or truncated sequence: mark it and skip one byte.
            out.push_back('?');
            ++src;
            --srcLeft;
            // Resets the conversion state so the byte after the skip starts fresh.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(cd);
    return out;
}

} // namespace

std::string Utf8ToGbk(const std::string& utf8)
{
    return Convert(utf8, "GBK", "UTF-8");
}

std::string GbkToUtf8(const std::string& gbk)
{
    return Convert(gbk, "UTF-8", "GBK");
}
