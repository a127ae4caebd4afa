// Reading a whole file: a regular file's bytes when they fit the limit, and
// every other name refused at once, a pipe never opened.
#include "RegularFile.h"

#include "FifoPeer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Each test gets a fresh temporary folder, which is removed when the test ends.
class RegularFileTest : public ::testing::Test {
protected:
    RegularFileTest()
    {
        std::string folder = (fs::temp_directory_path() / "regular-XXXXXX").string();
        // mkdtemp rewrites the XXXXXX in place, hence the writable buffer. On failure dir stays
        // empty.
        if (mkdtemp(folder.data()))
            dir = folder;
    }
    ~RegularFileTest() override
    {
        std::error_code ignored;
        // The error_code overload keeps remove_all from throwing inside a destructor.
        fs::remove_all(dir, ignored);
    }
    std::string Write(const char* name, const Bytes& bytes) const
    {
        const fs::path path = dir / name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }

    fs::path dir;
};

TEST_F(RegularFileTest, ARegularFileIsReadWholeWhenItFitsTheLimit)
{
    const Bytes four = {'W', 'M', 'C', 'U'};
    const std::string file = Write("four.bin", four);
    const std::string empty = Write("empty.bin", {});
    fs::create_symlink(file, dir / "link.bin");
    struct Case {
        std::string path;
        std::size_t limit;
        std::optional<Bytes> read;
        int openError;
    };
    // A limit equal to the size is accepted, and a limit one byte short gives EFBIG. An empty file
    // under a zero limit gives empty bytes, not nullopt. A symlink to a regular file is followed.
    // A path through a file gives ENOTDIR.
    const Case cases[] = {
        {file, 4, four, 0},
        {file, 1000, four, 0},
        {(dir / "link.bin").string(), 4, four, 0},
        {empty, 0, Bytes{}, 0},
        {file, 3, std::nullopt, EFBIG},
        {(dir / "missing.bin").string(), 4, std::nullopt, ENOENT},
        {(dir / "four.bin/inside").string(), 4, std::nullopt, ENOTDIR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + " limit " + std::to_string(c.limit));
        // The sentinel shows that the error is written on success as well, as zero.
        int openError = 12345;
        EXPECT_EQ(ReadRegularFile(c.path, c.limit, &openError), c.read);
        EXPECT_EQ(openError, c.openError);
    }
}

TEST_F(RegularFileTest, ANameThatIsNoRegularFileIsRefusedAndAPipeIsNeverOpened)
{
    FifoPeer pipe((dir / "pipe.qvas").string());
    ASSERT_TRUE(pipe.IsMade());
    fs::create_directory(dir / "folder.qvas");
    // A link to a device is refused like the device itself, so the check applies to what a link
    // names.
    fs::create_symlink("/dev/zero", dir / "zero.qvas");
    const std::string names[] = {pipe.Path(), (dir / "folder.qvas").string(), (dir / "zero.qvas").string(),
                                 "/dev/zero", "/dev/null"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        int openError = 0;
        // A megabyte limit, so that no refusal here comes from size.
        EXPECT_EQ(ReadRegularFile(name, 1 << 20, &openError), std::nullopt);
        EXPECT_EQ(openError, kNotARegularFile);
    }
    // Confirms that the check refused the pipe without opening it for reading.
    EXPECT_FALSE(pipe.ReaderCame());
}

}
