// Keeps the lines the diagnostic trace writes while it lives; by default it
// turns the trace on for its lifetime.
#pragma once

#include <QByteArray>
#include <QLoggingCategory>
#include <QStringList>
#include <QtGlobal>

class TraceRecorder {
public:
    // LeaveAsItIs records only what the trace writes as the developer left it
    // (off, unless the environment turns it on).
    enum class Trace { TurnOn, LeaveAsItIs };

    explicit TraceRecorder(Trace trace = Trace::TurnOn)
        : m_turnedOn(trace == Trace::TurnOn), m_previous(qInstallMessageHandler(Record))
    {
        Lines().clear();
        if (m_turnedOn)
            QLoggingCategory::setFilterRules(QStringLiteral("rvt.trace.debug=true"));
    }
    ~TraceRecorder()
    {
        if (m_turnedOn)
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

    bool m_turnedOn;
    QtMessageHandler m_previous;
};
