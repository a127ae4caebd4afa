// One outgoing command frame with the bookkeeping the transports and the reply
// parser need: a send cursor over 64-byte chunks for the HID report, retries,
// bulk-transfer progress and end marks, the firmware step code, and the
// long-wait and refused marks.
#pragma once

#include <cstdint>
#include <vector>

constexpr int HID_REPORT_SIZE = 65;   // report id 0 + 64 frame bytes
constexpr int HID_CHUNK_SIZE = 64;

// The one HID output report; written only by the thread that writes to the device.
extern uint8_t g_hidOutReport[HID_REPORT_SIZE];
// Clears the output report, as at program load.
void ResetSendDataGlobals();

class CSendData {
public:
    CSendData() = default;
    ~CSendData();
    CSendData(const CSendData&) = delete;
    CSendData& operator=(const CSendData&) = delete;

    void SetBuffer(std::vector<uint8_t> bytes);   // takes the frame bytes
    void SetLength(int n) { m_nLength = n; }
    const uint8_t* GetBuffer() const { return m_pBuffer.empty() ? nullptr : m_pBuffer.data(); }
    uint8_t* GetBuffer() { return m_pBuffer.empty() ? nullptr : m_pBuffer.data(); }
    int GetLength() const { return m_nLength; }

    void SetRetryCount(int n) { m_nRetries = n; }
    int GetRetryCount() const { return m_nRetries; }
    void SetBulkMark(bool on) { m_bBulk = on; }
    bool GetBulkMark() const { return m_bBulk; }
    void SetProgress(int n) { m_nProgress = n; }
    int GetProgress() const { return m_nProgress; }
    void SetEndOfRead(bool on) { m_bEndOfRead = on; }
    void SetEndOfWrite(bool on) { m_bEndOfWrite = on; }
    void SetFirmwareCode(int code) { m_nFirmwareCode = code; }
    int GetFirmwareCode() const { return m_nFirmwareCode; }
    void SetDoneMark(int mark) { m_nDoneMark = mark; }
    int GetDoneMark() const { return m_nDoneMark; }
    void SetLongWait(bool on) { m_bLongWait = on; }
    bool IsLongWait() const { return m_bLongWait; }
    void SetRefused(bool on) { m_bRefused = on; }
    bool IsRefused() const { return m_bRefused; }

    // Copies the next at most 64 frame bytes into g_hidOutReport[1..64], the
    // rest of the report zero; 0 when the whole frame has been copied.
    int CopyNextChunk();
    void Rewind() { m_nCursor = 0; }

    bool IsEndOfRead() const;
    bool IsEndOfWrite() const;
    bool HasMore() const;
    void SetMoreFlag(bool on) { m_bMore = on; }

private:
    std::vector<uint8_t> m_pBuffer;
    int m_nLength = 0;
    int m_nRetries = 0;
    bool m_bMore = true;
    bool m_bBulk = false;
    int m_nProgress = 0;
    bool m_bEndOfRead = false;
    bool m_bEndOfWrite = false;
    // The spare words of the frame record: nothing reads or writes them.
    [[maybe_unused]] int m_nSpareA = 0;
    [[maybe_unused]] int m_nSpareB = 0;
    int m_nCursor = 0;
    [[maybe_unused]] int m_nSpareC = 0;
    [[maybe_unused]] int m_nSpareD = 0;
    int m_nFirmwareCode = 0;
    int m_nDoneMark = 0;
    bool m_bLongWait = false;
    bool m_bRefused = false;
};
