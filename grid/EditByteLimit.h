// Refuses typing that would make an editor's text longer, in the bytes of the
// stored field's encoding (GBK), than its limit. Deleting is always allowed,
// and a longer text put in by the program is shown whole.
#pragma once

#include <QString>
#include <QValidator>

class QLineEdit;

class EditByteLimit : public QValidator {
public:
    EditByteLimit(int limit, QObject* parent) : QValidator(parent), m_limit(limit) {}

    // A limit owned by the edit and made its validator, measuring growth from
    // the edit's text as it is now and as it changes.
    static EditByteLimit* Attach(QLineEdit* edit, int limit);

    State validate(QString& input, int& pos) const override;
    // The text last accepted, against which growth is measured.
    void Accept(const QString& text) { m_accepted = text; }
    // Puts the program's text into the edit whole. Accepted first: setText
    // runs the validator, which would mark a longer text not acceptable.
    void Propose(QLineEdit* edit, const QString& text);

private:
    int m_limit;
    QString m_accepted;
};
