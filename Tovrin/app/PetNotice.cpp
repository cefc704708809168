/*
 * Shows a short notice bubble near a desktop point. The constructor builds a floating panel that
 * lets input pass through, with a BubbleBody that paints a rounded, slightly translucent shape,
 * plus a logo and a word-wrapped label. show() sets the text and places the panel through
 * noticeOrigin and the screens' coordinate conversion. It then brings the panel to the front and
 * schedules it to be ordered out after visibleSeconds.
 */
#include "app/PetNotice.h"

#include "app/DesktopGeometry.h"
#include "platform/desktop/FloatingPanel.h"
#include "platform/desktop/Screens.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace {

// The bubble's rounded body in the window colour, slightly see-through.
class BubbleBody : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Clears the whole widget to transparent first, so the corners outside the rounded body
        // stay see-through; normal blending is then restored for the body.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(rect(), Qt::transparent);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        QPainterPath body;
        // The half-pixel inset puts the 1-pixel edge stroke on pixel centres, so it is drawn sharp
        // and not clipped at the widget's border.
        body.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        QColor fill = palette().color(QPalette::Window);
        fill.setAlphaF(0.94f);
        painter.fillPath(body, fill);
        QColor edge = palette().color(QPalette::WindowText);
        edge.setAlphaF(0.12f);
        painter.setPen(QPen(edge, 1));
        painter.drawPath(body);
    }
};

} // namespace

PetNotice::PetNotice(std::shared_ptr<desktop::Screens> screens,
                     std::shared_ptr<Scheduler> scheduler, const QImage& logo)
    : screens_(std::move(screens)),
      scheduler_(scheduler ? std::move(scheduler) : Scheduler::mainQueue()) {
    panel_ = new desktop::FloatingPanel(QStringLiteral("Pet notification"),
                                        desktop::FloatingPanel::Input::passedThrough);
    panel_->resize(width, height);

    auto* body = new BubbleBody(panel_);
    body->setGeometry(0, 0, width, height);

    // Frames as on a bottom-left canvas of 72 points: the logo at (16, 26),
    // the text at (48, 10), 216 by 52.
    auto* picture = new QLabel(body);
    // Converts the bottom-left frame to Qt's top-left coordinates. With a height of 72, the top is
    // 72 - 26 - 20 = 26.
    picture->setGeometry(16, height - 26 - 20, 20, 20);
    if (!logo.isNull()) {
        // Scales to device pixels: at a ratio of 2 the image becomes 40 by 40 with a pixel ratio
        // of 2, so it still shows at 20 by 20 points, but sharp.
        const qreal ratio = panel_->devicePixelRatioF();
        QPixmap pixmap = QPixmap::fromImage(
            logo.scaled(QSize(20, 20) * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        pixmap.setDevicePixelRatio(ratio);
        picture->setPixmap(pixmap);
        picture->setAlignment(Qt::AlignCenter);
    }

    label_ = new QLabel(body);
    // Same conversion: with a height of 72, the top is 72 - 10 - 52 = 10.
    label_->setGeometry(48, height - 10 - 52, 216, 52);
    label_->setWordWrap(true);
    label_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont font = label_->font();
    font.setPixelSize(13);
    font.setWeight(QFont::Medium);
    label_->setFont(font);
}

// The panel is created without a parent, so nothing else deletes it.
PetNotice::~PetNotice() {
    delete panel_;
}

void PetNotice::show(const QString& text, double x, double y) {
    // Drops the previous hide's handle before a new one is taken.
    timer_.reset();
    label_->setText(text);
    // Without screens, an empty DesktopScreens is passed to noticeOrigin and the conversion.
    const DesktopScreens screens = screens_ ? DesktopScreens::of(*screens_) : DesktopScreens{};
    const QSizeF size(panel_->size());
    const QPointF origin = noticeOrigin(QPointF(x, y), size, screens);
    // noticeOrigin works in desktop coordinates; fromDesktop converts the panel's rectangle into
    // the coordinates move() expects.
    panel_->move(screens.fromDesktop(QRectF(origin, size)).topLeft().toPoint());
    panel_->orderFront();
    timer_ = scheduler_->schedule(visibleSeconds, [this] { panel_->orderOut(); });
}
