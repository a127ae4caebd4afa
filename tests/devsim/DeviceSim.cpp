/*
 * Emulates the device's side of the protocol. Receive feeds raw bytes to a FrameReader, logs each
 * whole frame and passes it to Answer, which applies any due faults and asks Respond for the
 * reply. Respond routes each frame by block. Names, system sub-types and firmware steps go to
 * SystemRequest, which hands firmware steps on to FirmwareRequest. Block types found in the layout
 * table go to BlockRequest, which reads and writes the seven 5000-byte images (0 current, 1..6
 * stored). Every public call takes the one mutex, so the stream thread and the test thread share
 * images, system bytes, fault counts and the log consistently.
 */
#include "DeviceSim.h"

#include <algorithm>
#include <cstring>

namespace devsim {

namespace {

// The blocks tile the image after the 16-byte name. Type 2 covers 32..183, type 1 covers 184..295,
// type 3 covers 296..1447 (4 × 288) and type 4 covers 1448..4999 (12 × 296), ending exactly at
// kImageSize; bytes 16..31 belong to no block. For type 2 the crossover (item 15, bytes 120..127)
// lies beyond the 96 bytes a whole-block frame carries, so only item frames reach it.
constexpr BlockLayout kBlocks[] = {
    {1, 184, 112, 1, 112, 112, 9, 10},     // microphone input
    {2, 32, 152, 1, 152, 96, 8, 15},       // effect region; a whole-block frame carries its first 96 bytes
    {3, 296, 288, 4, 288, 288, 31, 32},    // music inputs
    {4, 1448, 296, 12, 296, 296, 31, 32},  // outputs
};

// Every addressable item is 8 bytes; item n of a channel starts at byte n*8 of that channel's
// block.
constexpr int kItemSize = 8;
// A band as a device leaves the factory: 1000 Hz, 0 dB (gain word 600),
// narrowest width, no slope, peaking. An all-zero band (0 Hz) is none a
// device ever holds.
constexpr uint8_t kFactoryBand[kItemSize] = {0xE8, 0x03, 0x58, 0x02, 0, 0, 0, 0};
// A crossover as a device leaves the factory: high-pass at 20 Hz and
// low-pass at 20000 Hz, both Butterworth 42 dB/oct. A 0 Hz filter is none a
// device holds (a low-pass there would silence the channel).
constexpr uint8_t kFactoryCrossover[kItemSize] = {20, 0, 1, 6, 0x20, 0x4E, 1, 6};
constexpr int kNameSize = 16;

// System bytes the device keeps, by sub-type.
struct SystemRow {
    int subType;
    int size;
    // Only frame writes check this flag; rows without it can still be read, and SetSystem ignores
    // it.
    bool writable;
};

// Sizes are exact: a frame write to a row is accepted only when its payload has this many bytes.
constexpr SystemRow kSystemRows[] = {
    {2, 8, true},     // input source and levels
    {3, 35, false},   // status
    {4, 11, false},   // version text
    {5, 8, true},     // master settings
    {6, 8, true},     // speaker positions of outputs 1..8
    {7, 8, true},     // outputs 9..12 and further bytes
    {52, 1, true},    // current preset number
    {64, 98, true},   // system block
};

// Writes that are accepted and change nothing kept here: WiFi-module reset
// and factory reset.
constexpr int kCommandsOnly[] = {65, 96};

// The status report carries the device's own input bytes (source, mode and
// levels in its bytes 0..7) and master enable (byte 14, from byte 6 of the
// master settings), so it always agrees with what those sub-types hold.
constexpr int kStatus = 3;
constexpr int kInputSet = 2;
constexpr int kMaster = 5;
constexpr int kCurPreset = 52;
constexpr size_t kStatusMasterEnable = 14;
constexpr size_t kMasterEnable = 6;

// Firmware steps: preamble marker, start, MCU header, MCU data, end, DSP
// erase, DSP data, and '<'.
constexpr uint8_t kFwPreamble = 0xFF;
constexpr uint8_t kFwStart = '6';
constexpr uint8_t kFwMcuHeader = '7';
constexpr uint8_t kFwMcuData = '8';
constexpr uint8_t kFwEnd = '9';
constexpr uint8_t kFwErase = ':';
constexpr uint8_t kFwDspData = ';';
constexpr uint8_t kFwDspEnd = '<';
constexpr uint8_t kFirmwareSteps[] = {kFwPreamble, kFwStart, kFwMcuHeader, kFwMcuData,
                                      kFwEnd,      kFwErase, kFwDspData,   kFwDspEnd};
constexpr size_t kDspDataFrame = 48;   // 4 address bytes and 44 image bytes
constexpr size_t kDspAddressBytes = 4;
// DSP data frames whose address is at or past this value are refused.
constexpr uint32_t kDspFlashSize = 0x40000;
constexpr size_t kMcuHeaderSize = 4;
// MCU data frames must carry exactly this many bytes, and the MCU header exactly kMcuHeaderSize.
constexpr size_t kMcuDataFrame = 48;

// Linear search of kBlocks by block type; a type not in the table gives nullptr, which Respond
// turns into a refusal.
const BlockLayout* FindBlock(uint8_t type)
{
    for (const BlockLayout& b : kBlocks)
        if (b.type == type)
            return &b;
    return nullptr;
}

const SystemRow* FindSystemRow(int subType)
{
    for (const SystemRow& r : kSystemRows)
        if (r.subType == subType)
            return &r;
    return nullptr;
}

// Only writes to the system block count as firmware steps; a read with the same channel byte falls
// through to ordinary system handling.
bool IsFirmwareStep(const Frame& f)
{
    return f.command == kWrite && f.block == kSystemBlock &&
           std::find(std::begin(kFirmwareSteps), std::end(kFirmwareSteps), f.channel) != std::end(kFirmwareSteps);
}

bool IsCommandOnly(int subType)
{
    return std::find(std::begin(kCommandsOnly), std::end(kCommandsOnly), subType) != std::end(kCommandsOnly);
}

// Builds fixed-width text, truncated to size or padded with pad. For example, "Custom" in 16 bytes
// with a zero pad gives six letters followed by ten zero bytes.
Bytes Text(const std::string& text, size_t size, char pad)
{
    Bytes out(size, static_cast<uint8_t>(pad));
    std::copy_n(text.begin(), std::min(text.size(), size), out.begin());
    return out;
}

} // namespace

// Builds the factory state in all seven images. In every channel of every block, each band slot
// gets kFactoryBand and the crossover item gets kFactoryCrossover. Items between the last band
// slot and the crossover stay zero, such as item 9 of type 1.
DeviceSim::DeviceSim() : m_images(kPresets + 1, std::vector<uint8_t>(kImageSize, 0))
{
    for (std::vector<uint8_t>& image : m_images)
        for (const BlockLayout& b : kBlocks)
            for (int c = 0; c < b.channels; ++c) {
                const auto channel = image.begin() + b.offset + b.stride * c;
                for (int band = 0; band < b.bandSlots; ++band)
                    std::copy(std::begin(kFactoryBand), std::end(kFactoryBand), channel + band * kItemSize);
                std::copy(std::begin(kFactoryCrossover), std::end(kFactoryCrossover),
                          channel + b.crossoverItem * kItemSize);
            }
    // Image 0 is named Custom, and the stored presets are named by number; for example, preset 3
    // gets "Preset 3" zero-padded to 16 bytes.
    const Bytes current = Text("Custom", kNameSize, '\0');
    std::copy(current.begin(), current.end(), m_images[0].begin());
    for (int p = 1; p <= kPresets; ++p) {
        const Bytes name = Text("Preset " + std::to_string(p), kNameSize, '\0');
        std::copy(name.begin(), name.end(), m_images[p].begin());
    }
    // Every row of kSystemRows gets a value of its listed size, so reads of a known row never
    // return an empty entry unless SetSystem stores one.
    m_system[2] = {1, 0, 60, 60, 60, 60, 60, 60};
    m_system[3] = Bytes(35, 0);
    m_system[4] = Text(kDefaultVersion, kVersionSize, ' ');
    m_system[5] = {60, 0, 0, 55, 0, 0, 1, 0};
    m_system[6] = {6, 12, 15, 18, 0, 0, 0, 0};
    m_system[7] = {22, 23, 0, 0, 0, 0, 0, 0};
    m_system[52] = {0};
    m_system[64] = Bytes(98, 0);
    // Status was zeroed above; this copies the input bytes and master enable into it, so reads
    // agree from the start.
    ReportInputAndMaster();
}

// --- Stream side ----------------------------------------------------------------

Output DeviceSim::Receive(const uint8_t* data, size_t n)
{
    // Frames are logged before any fault runs, so the log includes silenced and refused frames.
    // Once an answer asks to close, later frames of the same read are still logged but not
    // answered.
    std::lock_guard lock(m_mutex);
    FrameReader::Result read = m_reader.Push(data, n);
    // Rejected counts accumulate across reads until ClearReceived.
    m_rejected += read.rejected;
    Output out;
    for (const Frame& frame : read.frames) {
        m_log.push_back(frame);
        if (!out.close)
            Answer(frame, out);
    }
    // Wakes WaitForFrames callers, which recheck the log size under the lock.
    m_received.notify_all();
    return out;
}

void DeviceSim::ResetStream()
{
    std::lock_guard lock(m_mutex);
    // The log and the rejected count survive this call, so a test can inspect frames across
    // reconnections.
    m_reader.Reset();
    m_held.clear();
}

// A negative count fires on every call and is never decremented, a positive count fires and counts
// down, and zero or absent never fires. Each true result uses up one firing, so callers ask only
// when the fault would apply.
bool DeviceSim::Take(Fault fault)
{
    auto it = m_faults.find(fault);
    if (it == m_faults.end() || it->second == 0)
        return false;
    if (it->second > 0)
        --it->second;
    return true;
}

// The order of the checks decides what each fault leaves behind. Silence returns before Respond
// runs, so nothing is stored. Restart stores the frame through Respond, then closes without
// writing. Close closes without storing. Reset marks the connection for reset but still answers.
// The || chains short-circuit, so a general fault that fires leaves the firmware-step count
// untouched.
void DeviceSim::Answer(const Frame& request, Output& out)
{
    if (Take(Fault::Silence) || TakeFirmwareFault(request, Fault::Silence))
        return;
    // The device takes the frame and restarts before it can answer.
    if (TakeFirmwareFault(request, Fault::Restart)) {
        Respond(request);
        out.close = true;
        return;
    }
    if (Take(Fault::Close) || TakeFirmwareFault(request, Fault::Close)) {
        out.close = true;
        return;
    }
    if (TakeFirmwareFault(request, Fault::Reset))
        out.close = out.reset = true;
    const bool refuse = Take(Fault::Refuse) || TakeFirmwareFault(request, Fault::Refuse);
    Frame reply;
    // Only Reply runs here and Respond is skipped, so the firmware state does not change.
    if (TakeFirmwareFault(request, Fault::EmptyData))
        reply = Reply(request, kData);   // the step is not taken
    else
        reply = refuse ? Refuse(request) : Respond(request);
    // Because of the && order, an EmptyData count is used up only on data replies; acks and
    // refusals pass without consuming it.
    if (reply.command == kData && Take(Fault::EmptyData))
        reply.payload.clear();
    Bytes bytes = Encode(reply);
    // The byte before the final end byte is the XOR, so flipping it breaks the checksum while
    // leaving the framing intact.
    if (Take(Fault::BadChecksum))
        bytes[bytes.size() - 2] ^= 0xFF;

    // A held reply goes out in front of the next reply that reaches this point, both in one write.
    // If the connection closes first, ResetStream discards the held reply.
    if (m_held.empty() && Take(Fault::Coalesce)) {
        m_held = std::move(bytes);
        return;
    }
    if (!m_held.empty()) {
        bytes.insert(bytes.begin(), m_held.begin(), m_held.end());
        m_held.clear();
    }

    if (!Take(Fault::Split)) {
        out.writes.push_back({m_delay, std::move(bytes)});
        return;
    }
    // Pieces are at least one byte. For example, a 16-byte reply with an empty payload in 3-byte
    // pieces makes six writes (five of 3 bytes, one of 1 byte). The first waits m_delay and each
    // later piece waits m_splitGap.
    const size_t piece = static_cast<size_t>(std::max(1, m_splitPiece));
    for (size_t at = 0; at < bytes.size(); at += piece) {
        const size_t end = std::min(bytes.size(), at + piece);
        out.writes.push_back({at == 0 ? m_delay : m_splitGap, Bytes(bytes.begin() + at, bytes.begin() + end)});
    }
}

// Echoes the request's preset, block, channel and item so the peer can match the reply; address is
// always 1 and link always 0.
Frame DeviceSim::Reply(const Frame& request, uint8_t code, Bytes payload) const
{
    Frame reply;
    reply.command = code;
    reply.address = 1;
    reply.preset = request.preset;
    reply.block = request.block;
    reply.channel = request.channel;
    reply.item = request.item;
    reply.link = 0;
    reply.payload = std::move(payload);
    return reply;
}

// The preset check comes first for every block, the system block included, because ImageAt indexes
// the seven images without any bounds check.
Frame DeviceSim::Respond(const Frame& request)
{
    if (request.preset > kPresets)
        return Refuse(request);
    if (request.block == kSystemBlock)
        return SystemRequest(request);
    if (const BlockLayout* block = FindBlock(request.block))
        return BlockRequest(request, *block);
    return Refuse(request);
}

// Addresses the channel's block at offset + stride*channel in the frame's preset image. A write
// takes either one 8-byte item that fits the region or, at item 0, exactly sentSize bytes. A read
// gives the whole block, a preset load, or one item.
Frame DeviceSim::BlockRequest(const Frame& request, const BlockLayout& block)
{
    if (request.channel >= block.channels)
        return Refuse(request);
    const int at = block.offset + block.stride * request.channel;
    uint8_t* base = ImageAt(request.preset) + at;
    const int item = request.item;
    // For example, type 1 has size 112, so items 0..13 fit and item 14 is refused.
    const bool itemFits = (item + 1) * kItemSize <= block.size;
    const size_t length = request.payload.size();

    if (request.command == kWrite) {
        // An 8-byte write at item 0 lands here rather than in the whole-block branch; no block has
        // a sentSize of 8.
        if (length == kItemSize && itemFits) {
            std::memcpy(base + item * kItemSize, request.payload.data(), kItemSize);
            return Reply(request, kAck);
        }
        if (item == 0 && length == static_cast<size_t>(block.sentSize)) {
            std::memcpy(base, request.payload.data(), length);
            return Reply(request, kAck);
        }
        return Refuse(request);
    }
    if (request.command != kRead)
        return Refuse(request);

    // The whole-block code is tested before itemFits, and its reply carries sentSize bytes: 96 for
    // type 2, not that block's 152-byte region.
    if (item == kWholeBlock)
        return Reply(request, kData, Bytes(base, base + block.sentSize));
    if (item == 0 && request.preset != 0) {
        // Load the stored preset's block as the current data and deliver it;
        // that preset is the current one from now on.
        uint8_t* current = ImageAt(0) + at;
        // Only sentSize bytes are copied, so the current block's bytes past that point, such as
        // 96..151 of type 2, stay as they were.
        std::memcpy(current, base, block.sentSize);
        // Row 52 holds the current preset number as one byte; reads at preset 0, or of other
        // items, leave it unchanged.
        m_system[kCurPreset] = {request.preset};
        return Reply(request, kData, Bytes(current, current + block.sentSize));
    }
    if (itemFits)
        return Reply(request, kData, Bytes(base + item * kItemSize, base + (item + 1) * kItemSize));
    return Refuse(request);
}

// The channel byte is the sub-type. Sub-type 0 is the 16-byte name at the start of the frame's
// preset image, so each preset's name is read and written separately. Firmware steps go to
// FirmwareRequest before any name or row check.
Frame DeviceSim::SystemRequest(const Frame& request)
{
    const int subType = request.channel;
    uint8_t* name = ImageAt(request.preset);
    const SystemRow* row = FindSystemRow(subType);

    if (request.command == kRead) {
        if (subType == 0)
            return Reply(request, kData, Bytes(name, name + kNameSize));
        // The handshake answers with one byte, set by SetHandshakeAnswer.
        if (subType == kHandshake)
            return Reply(request, kData, {m_handshakeAnswer});
        // Rows not marked writable, such as status and version, still answer reads.
        if (row)
            return Reply(request, kData, m_system[subType]);
        return Refuse(request);
    }
    if (request.command != kWrite)
        return Refuse(request);
    if (IsFirmwareStep(request))
        return FirmwareRequest(request);

    if (subType == 0 && request.payload.size() == kNameSize) {
        std::copy(request.payload.begin(), request.payload.end(), name);
        return Reply(request, kAck);
    }
    if (row && row->writable && request.payload.size() == static_cast<size_t>(row->size)) {
        m_system[subType] = request.payload;
        // Writing the input or master row refreshes the status row, so the next status read
        // reflects the new bytes.
        if (subType == kInputSet || subType == kMaster)
            ReportInputAndMaster();
        return Reply(request, kAck);
    }
    // These sub-types are acknowledged at any payload size and store nothing.
    if (IsCommandOnly(subType))
        return Reply(request, kAck);
    return Refuse(request);
}

// Copies the input row over the start of status and master byte 6 into status byte 14. The size
// guards matter because SetSystem can store rows of any length. With the defaults, status bytes
// 0..7 equal the eight input bytes and byte 14 becomes 1.
void DeviceSim::ReportInputAndMaster()
{
    Bytes& status = m_system[kStatus];
    const Bytes& input = m_system[kInputSet];
    std::copy_n(input.begin(), std::min(input.size(), status.size()), status.begin());
    const Bytes& master = m_system[kMaster];
    if (master.size() > kMasterEnable && status.size() > kStatusMasterEnable)
        status[kStatusMasterEnable] = master[kMasterEnable];
}

// --- Firmware mode --------------------------------------------------------------

Frame DeviceSim::FirmwareRequest(const Frame& request)
{
    const Bytes& p = request.payload;
    // A start frame always resets the update, even in the middle of one: images, end checksum and
    // erase flag are cleared, and only the start count carries over.
    if (request.channel == kFwStart) {
        const int starts = m_firmware.starts + 1;
        m_firmware = FirmwareImages{};
        m_firmware.starts = starts;
        m_firmware.active = true;
        m_bErased = false;
        return Reply(request, kAck);
    }
    // Before a start frame, or after the end frame, every step is acknowledged and ignored; the
    // preamble and the DSP end frame never change anything.
    if (!m_firmware.active || request.channel == kFwPreamble || request.channel == kFwDspEnd)
        return Reply(request, kAck);

    switch (request.channel) {
    // Erase discards the DSP bytes of this update and must come before any DSP data frame is
    // accepted.
    case kFwErase:
        m_firmware.dsp.clear();
        m_bErased = true;
        return Reply(request, kAck);
    case kFwDspData: {
        if (!m_bErased || p.size() != kDspDataFrame)
            return Refuse(request);
        // The first four payload bytes give the target address, low byte first; the remaining 44
        // bytes are image bytes.
        const uint32_t address = p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
        if (address >= kDspFlashSize)
            return Refuse(request);
        // For example, address 0x100 writes bytes 256..299. If the image was shorter, it grows to
        // 300 bytes, with any gap filled with 0xFF.
        const size_t end = address + (kDspDataFrame - kDspAddressBytes);
        if (m_firmware.dsp.size() < end)
            m_firmware.dsp.resize(end, 0xFF);
        std::copy(p.begin() + kDspAddressBytes, p.end(), m_firmware.dsp.begin() + address);
        return Reply(request, kAck);
    }
    case kFwMcuHeader:
        // Only one header is allowed per update: a second header, or a header after data, is
        // refused because mcu is no longer empty.
        if (p.size() != kMcuHeaderSize || !m_firmware.mcu.empty())
            return Refuse(request);
        m_firmware.mcu = p;
        return Reply(request, kAck);
    case kFwMcuData:
        // Data before a header is refused. Each accepted frame is appended, so MCU bytes keep
        // their arrival order with no addresses.
        if (p.size() != kMcuDataFrame || m_firmware.mcu.size() < kMcuHeaderSize)
            return Refuse(request);
        m_firmware.mcu.insert(m_firmware.mcu.end(), p.begin(), p.end());
        return Reply(request, kAck);
    case kFwEnd:
        if (p.size() != 1)
            return Refuse(request);
        // The end byte is stored as is; nothing here checks it against the images.
        m_firmware.endChecksum = p[0];
        m_firmware.active = false;
        return Reply(request, kAck);
    default:
        return Refuse(request);
    }
}

// Counts the same way as Take, but keyed by step code and fault, and never fires for frames that
// are not firmware steps.
bool DeviceSim::TakeFirmwareFault(const Frame& request, Fault fault)
{
    if (!IsFirmwareStep(request))
        return false;
    auto it = m_firmwareFaults.find({request.channel, fault});
    if (it == m_firmwareFaults.end() || it->second == 0)
        return false;
    if (it->second > 0)
        --it->second;
    return true;
}

// Returns a copy taken under the lock, so a test can read it while an update is in progress.
FirmwareImages DeviceSim::Firmware() const
{
    std::lock_guard lock(m_mutex);
    return m_firmware;
}

void DeviceSim::SetFirmwareFault(uint8_t code, Fault fault, int times)
{
    std::lock_guard lock(m_mutex);
    // Replaces any earlier count for that step code and fault.
    m_firmwareFaults[{code, fault}] = times;
}

// --- Control ------------------------------------------------------------------

void DeviceSim::SetFault(Fault fault, int times)
{
    std::lock_guard lock(m_mutex);
    m_faults[fault] = times;
}

// The delay returns to zero as well; split piece size, gap, handshake answer and version stay as
// set.
void DeviceSim::ClearFaults()
{
    std::lock_guard lock(m_mutex);
    m_faults.clear();
    m_firmwareFaults.clear();
    m_delay = std::chrono::milliseconds(0);
}

void DeviceSim::SetDelay(std::chrono::milliseconds delay)
{
    std::lock_guard lock(m_mutex);
    m_delay = delay;
}

// These settings apply only to replies the Split fault picks; a piece size below 1 is treated as
// 1.
void DeviceSim::SetSplit(int pieceBytes, std::chrono::milliseconds gap)
{
    std::lock_guard lock(m_mutex);
    m_splitPiece = pieceBytes;
    m_splitGap = gap;
}

void DeviceSim::SetHandshakeAnswer(uint8_t answer)
{
    std::lock_guard lock(m_mutex);
    m_handshakeAnswer = answer;
}

void DeviceSim::SetVersion(const std::string& text)
{
    std::lock_guard lock(m_mutex);
    m_system[4] = Text(text, kVersionSize, ' ');
}

Bytes DeviceSim::Image(int preset) const
{
    std::lock_guard lock(m_mutex);
    // An out-of-range preset gives an empty result.
    if (preset < 0 || preset > kPresets)
        return {};
    return m_images[preset];
}

void DeviceSim::SetImageBytes(int preset, int offset, const Bytes& bytes)
{
    std::lock_guard lock(m_mutex);
    // An out-of-range preset, or a write running past byte 4999, is ignored entirely; nothing is
    // partly written.
    if (preset < 0 || preset > kPresets || offset < 0 || offset + bytes.size() > static_cast<size_t>(kImageSize))
        return;
    std::copy(bytes.begin(), bytes.end(), m_images[preset].begin() + offset);
}

Bytes DeviceSim::System(int subType) const
{
    std::lock_guard lock(m_mutex);
    // Sub-types outside kSystemRows give empty bytes.
    auto it = m_system.find(subType);
    return it == m_system.end() ? Bytes{} : it->second;
}

void DeviceSim::SetSystem(int subType, const Bytes& bytes)
{
    std::lock_guard lock(m_mutex);
    // Only sub-types in kSystemRows are kept; neither the length nor the writable flag is checked.
    if (FindSystemRow(subType))
        m_system[subType] = bytes;
}

std::vector<Frame> DeviceSim::ReceivedFrames() const
{
    std::lock_guard lock(m_mutex);
    return m_log;
}

int DeviceSim::RejectedCount() const
{
    std::lock_guard lock(m_mutex);
    return m_rejected;
}

void DeviceSim::ClearReceived()
{
    std::lock_guard lock(m_mutex);
    // Clearing the log also restarts the count that WaitForFrames compares against.
    m_log.clear();
    m_rejected = 0;
}

bool DeviceSim::WaitForFrames(size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(m_mutex);
    // The count is of all frames logged since the last ClearReceived, not only those arriving
    // after this call; the predicate also guards against spurious wake-ups.
    return m_received.wait_for(lock, timeout, [&] { return m_log.size() >= count; });
}

} // namespace devsim
