#include "ProgressPercentText.h"

#include "Drawing.h"
#include "GradientProgressCtrl.h"
#include "WindowEvent.h"

#include <QEvent>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <utility>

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
    // The bar paints only when its ramp moves; the figure asks for a paint of
    // its own when it changes. The position is stored before its notice.
    if (watched == m_bar && event->type() == WindowEvent::EventType()
        && static_cast<const WindowEvent*>(event)->Message() == PBM_SETPOS) {
        if (QString text = Text(); text != m_strShown) {
            m_strShown = std::move(text);
            update();
        }
    }
    return QWidget::eventFilter(watched, event);
}

namespace {

// Black or white, whichever stands out more from the colour (relative
// luminance: black wins above 0.179).
QColor TextColourOn(const QColor& ground)
{
    return RelativeLuminance(ground.rgb()) > 0.179 ? QColor(Qt::black) : QColor(Qt::white);
}

} // namespace

void ProgressPercentText::paintEvent(QPaintEvent*)
{
    // The figure stands at the bar's centre, where the ramp is a dark purple;
    // each side of the fill's edge gets the colour that reads on it.
    const QRect ramp = m_bar->RampRect();
    const QString text = Text();
    m_strShown = text;
    QPainter painter(this);
    const auto draw = [&](const QRegion& part, const QColor& colour) {
        painter.setClipRegion(part);
        painter.setPen(colour);
        painter.drawText(rect(), Qt::AlignCenter, text);
    };
    draw(QRegion(rect()).subtracted(ramp), TextColourOn(FromColorref(m_bar->GetBkColor())));
    draw(ramp, Qt::white);
}
