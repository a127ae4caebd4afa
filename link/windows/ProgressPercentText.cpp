#include "ProgressPercentText.h"

#include "GradientProgressCtrl.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>

ProgressPercentText::ProgressPercentText(CGradientProgressCtrl* bar) : QWidget(bar), m_bar(bar)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(bar->rect());
    bar->installEventFilter(this);
}

QString ProgressPercentText::Text() const
{
    const int lower = m_bar->minimum();
    const int span = m_bar->GetRangeUpper() - lower;
    const int done = span > 0 ? (m_bar->GetCurrentPos() - lower) * 100 / span : 0;
    return QString::number(std::clamp(done, 0, 100)) + QLatin1Char('%');
}

bool ProgressPercentText::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_bar && event->type() == QEvent::Resize)
        setGeometry(m_bar->rect());
    return QWidget::eventFilter(watched, event);
}

void ProgressPercentText::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.drawText(rect(), Qt::AlignCenter, Text());
}
