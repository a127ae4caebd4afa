// The file loaders fed arbitrary bytes: the preset, all-presets, output-map
// and mode files and the JSON share file. The first input byte chooses the
// loader; with its top bit set the next two bytes give an offset into a
// whole, valid file of that format that the rest overwrites, so the field
// checks see whole files with damage anywhere.
// Whatever arrives, nothing may be read or written out of bounds, and a
// refused file must leave the image as it was.
#include "Archive.h"
#include "DataDefine.h"
#include "QMX540Doc.h"
#include "ShareFileInfo.h"

#include <cjson/cJSON.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Format {
    const std::string* tag;
    std::size_t size;
    int (CQMX540Doc::*serialize)(CArchive&);
};
const Format kFormats[] = {
    {&g_strPresetFileTag, PRESET_FILE_SIZE, &CQMX540Doc::SerializePreset},
    {&g_strAllPresetsFileTag, ALL_PRESETS_FILE_SIZE, &CQMX540Doc::SerializeAllPresets},
    {&g_strOutputMapFileTag, OUTPUT_MAP_FILE_SIZE, &CQMX540Doc::SerializeOutputMap},
    {&g_strModeFileTag, MODE_FILE_SIZE, &CQMX540Doc::SerializeModeFile},
};
constexpr unsigned kShapeWhole = 0x80;

CQMX540Doc* Doc()
{
    static CQMX540Doc* doc = [] {
        InitData();
        return new CQMX540Doc;
    }();
    return doc;
}

// A valid file of the format, as the program writes it at start-up.
const std::vector<uint8_t>& ValidFile(const Format& format)
{
    static std::vector<uint8_t> files[std::size(kFormats)];
    std::vector<uint8_t>& file = files[&format - kFormats];
    if (file.empty()) {
        CArchive ar;
        (Doc()->*format.serialize)(ar);
        file = ar.Data();
    }
    return file;
}

void LoadFile(const Format& format, bool whole, const uint8_t* data, std::size_t size)
{
    std::vector<uint8_t> file;
    if (whole && size >= 2) {
        file = ValidFile(format);
        const std::size_t at = (data[0] | (data[1] << 8)) % file.size();
        const std::size_t n = std::min(size - 2, file.size() - at);
        std::memcpy(file.data() + at, data + 2, n);
    } else {
        file.assign(data, data + size);
    }
    CQMX540Doc* doc = Doc();
    const std::vector<uint8_t> image(g_curPresetImage, g_curPresetImage + IMAGE_SIZE);
    CArchive ar(std::move(file));
    if ((doc->*format.serialize)(ar) == 0 && std::memcmp(image.data(), g_curPresetImage, IMAGE_SIZE) != 0)
        std::abort();
}

void LoadShare(const uint8_t* data, std::size_t size)
{
    cJSON* tree = cJSON_ParseWithLength(reinterpret_cast<const char*>(data), size);
    if (!tree)
        return;
    Doc();
    const std::vector<uint8_t> image(g_curPresetImage, g_curPresetImage + IMAGE_SIZE);
    CShareFileInfo record;
    if (!record.FromJson(tree) && std::memcmp(image.data(), g_curPresetImage, IMAGE_SIZE) != 0)
        std::abort();
    cJSON_Delete(tree);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const unsigned choice = data[0];
    const unsigned loader = (choice & ~kShapeWhole) % (std::size(kFormats) + 1);
    if (loader == std::size(kFormats))
        LoadShare(data + 1, size - 1);
    else
        LoadFile(kFormats[loader], (choice & kShapeWhole) != 0, data + 1, size - 1);
    return 0;
}
