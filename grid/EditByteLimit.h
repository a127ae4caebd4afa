// Refuses typing that would make an editor's text longer, in the bytes of the
// stored field's encoding (GBK), than its limit. Deleting is always allowed,
// and a longer text put in by the program is shown whole.
#pragma once

#include <QString>
#include <QValidator>

class EditByteLimit : public QValidator {
public:
    EditByteLimit(int limit, QObject* parent) : QValidator(parent), m_limit(limit) {}

    State validate(QString& input, int& pos) const override;
    // The text last accepted, against which growth is measured.
    void Accept(const QString& text) { m_accepted = text; }

private:
    int m_limit;
    QString m_accepted;
};
