// What is installed beside the program: the USB access rule for this device
// and the desktop entry.
#include "HidDevice.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QString>

namespace {
// Reads a file under the source tree named by RVT_SOURCE_DIR; a file that cannot be opened gives
// an empty string, which the callers' assertions catch.
QString ReadSourceFile(const char* relative)
{
    QFile file(QStringLiteral(RVT_SOURCE_DIR "/") + QLatin1String(relative));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll());
}
} // namespace

TEST(Packaging, TheUdevRuleGivesTheSeatAccessToThisDevicesHidrawNode)
{
    const QString rules = ReadSourceFile("packaging/70-rvt48250c.rules");
    ASSERT_FALSE(rules.isEmpty());
    // Lower-case hex padded to four digits, so an id of 0x1ab would read 01ab, the form udev's
    // idVendor attribute holds.
    const QString vendor = QStringLiteral("%1").arg(HID_VENDOR_ID, 4, 16, QLatin1Char('0'));
    const QString product = QStringLiteral("%1").arg(HID_PRODUCT_ID, 4, 16, QLatin1Char('0'));
    // With MultilineOption the anchors match line ends, so the rule must be one whole line of the
    // file, with its keys in exactly this order.
    const QRegularExpression rule(QStringLiteral(R"(^SUBSYSTEM=="hidraw", ATTRS\{idVendor\}=="%1", )"
                                                 R"(ATTRS\{idProduct\}=="%2", TAG\+="uaccess"$)")
                                      .arg(vendor, product),
                                  QRegularExpression::MultilineOption);
    EXPECT_TRUE(rule.match(rules).hasMatch()) << rules.toStdString();
}

TEST(Packaging, TheDesktopEntryStartsTheInstalledProgramWithItsIcon)
{
    const QString entry = ReadSourceFile("packaging/rvt48250c.desktop");
    ASSERT_TRUE(entry.startsWith(QStringLiteral("[Desktop Entry]\n")));
    for (const char* line : {"Type=Application", "Name=RVT 48250 C", "Exec=rvt48250c", "Icon=rvt48250c",
                             "Terminal=false"}) {
        // Wrapping each key in newlines demands a whole line, so a value with anything appended,
        // such as an extra argument, fails.
        EXPECT_TRUE(entry.contains(QLatin1Char('\n') + QLatin1String(line) + QLatin1Char('\n'))) << line;
    }
}
