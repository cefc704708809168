/*
 * Builds the Puppy studio page from a picker, a detail line, a clipped preview panel and play
 * controls. It keeps three values: the selection, the replay count and whether the moment is
 * playing. Each action changes those values first and then calls refresh(). refresh() is the one
 * place that pushes them into the picker, the labels, the play button and the preview.
 */
#include "home/PuppyStudio.h"

#include "home/HomeFont.h"
#include "home/HomePalette.h"
#include "home/HomeText.h"
#include "home/PawButton.h"
#include "home/RoundedFill.h"
#include "home/StudioAnimationPreview.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainterPath>
#include <QRegion>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace {

// The panel's fill and the preview's mask share this corner radius, so their outlines match.
constexpr double panelRadius = 24;

// The preview's panel: a rounded rectangle of the panel fill that also clips
// the preview to its shape.
class PreviewPanel : public RoundedFill {
public:
    PreviewPanel(StudioAnimationPreview* preview, QWidget* parent)
        : RoundedFill(HomeFill(HomePalette::Color::panelFill, 0.4), panelRadius, parent),
          m_preview(preview) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(preview);
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        RoundedFill::resizeEvent(event);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(event->size())), panelRadius,
                             panelRadius);
        // The mask is rebuilt on each resize from the same rounded shape, turned into a polygon of
        // whole pixels, so the preview is cut to the panel's corners.
        m_preview->setMask(QRegion(shape.toFillPolygon().toPolygon()));
    }

private:
    StudioAnimationPreview* m_preview;
};

} // namespace

PuppyStudio::PuppyStudio(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("puppyStudio"));
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(18);

    QLabel* eyebrow = HomeText::label(tr("PUPPY STUDIO"),
                                      HomeFont::tracked(HomeFont::system(11, QFont::DemiBold), 2));
    eyebrow->setObjectName(QStringLiteral("eyebrow"));
    page->addWidget(eyebrow);

    auto* titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(0, 0, 0, 0);
    QLabel* title =
        HomeText::label(tr("Little moments. Big personality."), HomeFont::rounded(28, QFont::Bold));
    title->setObjectName(QStringLiteral("title"));
    titleRow->addWidget(title);
    titleRow->addStretch(1);
    m_picker = new QComboBox(this);
    m_picker->setObjectName(QStringLiteral("animationPicker"));
    m_picker->setAccessibleName(tr("Animation"));
    m_picker->setFixedWidth(240);
    m_picker->setFont(HomeFont::system(13));
    for (StudioAnimation animation : StudioAnimation::allCases()) {
        m_picker->addItem(animation.rawValue());
    }
    // A picker row maps straight into allCases() because the items were added in that order.
    // activated fires only when the user chooses a row, so the setCurrentIndex call in refresh()
    // does not loop back here.
    connect(m_picker, &QComboBox::activated, this,
            [this](int index) { select(StudioAnimation::allCases()[std::size_t(index)]); });
    titleRow->addWidget(m_picker, 0, Qt::AlignVCenter);
    page->addLayout(titleRow);

    m_detail = HomeText::label(QString(), HomeFont::system(13), QPalette::PlaceholderText);
    m_detail->setObjectName(QStringLiteral("detail"));
    page->addWidget(m_detail);

    // The preview is made without a parent; adding it to the panel's layout gives it one.
    m_preview = new StudioAnimationPreview(m_selection, m_replay, m_playing);
    auto* panel = new PreviewPanel(m_preview, this);
    panel->setFixedHeight(previewHeight);
    page->addWidget(panel);

    auto* controls = new QHBoxLayout;
    controls->setContentsMargins(0, 0, 0, 0);
    controls->setSpacing(12);
    m_playButton = new PawButton(QString(), false, this);
    m_playButton->setObjectName(QStringLiteral("playPause"));
    connect(m_playButton, &PawButton::clicked, this, &PuppyStudio::togglePlaying);
    m_replayButton = new PawButton(tr("Replay animation"), true, this);
    m_replayButton->setObjectName(QStringLiteral("replay"));
    connect(m_replayButton, &PawButton::clicked, this, &PuppyStudio::replayAnimation);
    m_caption = HomeText::label(QString(), HomeFont::style(HomeFont::Style::caption),
                                QPalette::PlaceholderText);
    m_caption->setObjectName(QStringLiteral("caption"));
    controls->addWidget(m_playButton);
    controls->addWidget(m_replayButton);
    controls->addWidget(m_caption);
    controls->addStretch(1);
    page->addLayout(controls);

    refresh();
}

void PuppyStudio::select(StudioAnimation animation) {
    // Choosing the moment that is already selected does nothing, so it neither restarts nor
    // resumes.
    if (animation == m_selection) {
        return;
    }
    m_selection = animation;
    m_playing = true;
    refresh();
}

void PuppyStudio::togglePlaying() {
    m_playing = !m_playing;
    refresh();
}

void PuppyStudio::replayAnimation() {
    // Only the count changes between replays of the same moment, so its new value is the one
    // difference setValues receives.
    ++m_replay;
    m_playing = true;
    refresh();
}

void PuppyStudio::refresh() {
    // This is the selection's position in allCases(), which is also its picker row; a value
    // missing from the list would give the list's size.
    const int index = int(std::find(StudioAnimation::allCases().begin(),
                                    StudioAnimation::allCases().end(), m_selection) -
                          StudioAnimation::allCases().begin());
    // The picker is set only when it differs, so it is left untouched when it already agrees, as
    // it does after the user picks a row.
    if (m_picker->currentIndex() != index) {
        m_picker->setCurrentIndex(index);
    }
    m_detail->setText(m_selection.detail());
    m_caption->setText(m_selection.caption());
    m_playButton->setText(m_playing ? tr("Pause") : tr("Play"));
    // The button's text changes between Pause and Play, and so does its width, so its size hint is
    // refreshed for the layout.
    m_playButton->updateGeometry();
    m_preview->setValues(m_selection, m_replay, m_playing);
}
