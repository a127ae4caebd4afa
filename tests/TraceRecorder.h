// Turns the diagnostic trace on for its lifetime and keeps the lines it writes.
#pragma once

#include <QByteArray>
#include <QLoggingCategory>
#include <QStringList>
#include <QtGlobal>

class TraceRecorder {
public:
    TraceRecorder() : m_previous(qInstallMessageHandler(Record))
    {
        Lines().clear();
        QLoggingCategory::setFilterRules(QStringLiteral("rvt.trace.debug=true"));
    }
    ~TraceRecorder()
    {
        QLoggingCategory::setFilterRules(QString());
        qInstallMessageHandler(m_previous);
    }
    TraceRecorder(const TraceRecorder&) = delete;
    TraceRecorder& operator=(const TraceRecorder&) = delete;

    static QStringList& Lines()
    {
        static QStringList lines;
        return lines;
    }

private:
    static void Record(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        if (type == QtDebugMsg && QByteArray(context.category) == "rvt.trace")
            Lines() << text;
    }

    QtMessageHandler m_previous;
};
