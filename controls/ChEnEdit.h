// An edit box for mixed Chinese and English text, as the preset name is
// stored: every double-byte character (anything beyond ASCII, two bytes in
// the stored GBK) is kept on an even byte position of the line by putting a
// space in front of it where needed. With double-byte input refused such
// characters cannot be entered.
#pragma once

#include <QLineEdit>

class CChEnEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CChEnEdit(bool allowDoubleByte = true, QWidget* parent = nullptr);
    ~CChEnEdit() override;

    void SetAllowDoubleByte(bool allow) { m_bAllowDoubleByte = allow; }
    bool AllowDoubleByte() const { return m_bAllowDoubleByte; }

    // The text's length in stored bytes: one per ASCII character, two per other.
    static int ByteLength(const QString& text);
    // The text with a space before each double-byte character that would
    // start on an odd byte position.
    static QString AlignDoubleBytes(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Chinese usually arrives committed by an input method rather than typed.
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool m_bAllowDoubleByte;
};
