// The record of a JSON share file: who made a tuning, for which car and
// device, and the device image's music and output blocks with the system
// bytes. It writes itself as formatted JSON and reads such a file back.
// Nothing in the program calls the reader or the writer.
//
// Reading parses and checks the whole file first: a missing or wrong-typed
// descriptive key keeps its default, a damaged data block refuses the file,
// and only a file that passed every check changes the image and the globals.
// Writing never carries the lock password: output 1's lock bytes go out blank
// while the data are locked, and the encryption flag says whether they are.
#pragma once

#include <array>
#include <string>

struct cJSON;

class CShareFileInfo {
public:
    // Who a tuning comes from or is for.
    struct Contact {
        std::string brand;
        std::string briefingEn;
        std::string briefingZh;
        std::string contacts;
        std::string name;
        std::string qq;
        std::string tel;
        std::string web;
        std::string weixin;
    };

    static constexpr int kGroupNames = 16;

    CShareFileInfo();

    // 1 after the whole file was written, 0 when it could not be.
    int WriteFile(const std::string& path) const;
    // 1 when the file was read, checked and applied; 0 otherwise. A file that
    // cannot be read or parsed shows the read message first.
    int ReadFile(const std::string& path);

    // The tree of the record and the current image; the caller deletes it.
    cJSON* ToJson() const;
    // Applies a parsed tree when all of it passes; false changes nothing.
    bool FromJson(const cJSON* root);

    Contact m_company;
    Contact m_client;

    std::string m_strAndroidVersion;
    std::string m_strCarBrand;
    std::string m_strCarType;
    std::string m_strEffBriefing;
    int m_nEncryption = 0;       // 1 while the shared data are locked
    int m_nEncryptionByte = 0;
    std::string m_strGroupName;
    int m_nGroupNum = 0;
    int m_nHeadData = 0;
    std::string m_strIosVersion;
    std::string m_strJsonVersion;
    std::string m_strMachineType;
    std::string m_strMcuVersion;
    std::string m_strPcVersion;
    std::string m_strUploadTime;
    std::string m_strUserInfo;
    std::string m_strUserMailbox;
    std::string m_strUserName;
    std::string m_strUserTel;

    std::string fileType;
    std::array<int, kGroupNames> m_effGroupName{};
    std::array<int, kGroupNames> m_outLed{};
    std::array<int, kGroupNames> m_systemGroupName{};
};
