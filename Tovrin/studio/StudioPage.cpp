/*
 * Builds a studio page's column and keeps its play state. Button clicks go through setPlaying or
 * startReplay, and both end in changed, which relabels Pause/Play and calls the subclass's
 * applyState. A subclass adds its buttons and calls changed itself once constructed, because
 * applyState cannot reach it while this constructor runs.
 */
#include "studio/StudioPage.h"

#include "home/HomeFont.h"
#include "home/HomePalette.h"
#include "home/HomeText.h"
#include "home/PawButton.h"
#include "home/RoundedFill.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainterPath>
#include <QRegion>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace {

constexpr double cardRadius = 24;

// The preview card: the panel fill at 0.4 (or nothing) behind the preview,
// both clipped to one rounded rectangle.
class PreviewCard : public RoundedFill {
public:
    PreviewCard(QWidget* preview, int height, bool filled, QWidget* parent)
        : RoundedFill(HomeFill(HomePalette::Color::panelFill, filled ? 0.4 : 0.0), cardRadius,
                      parent),
          m_preview(preview) {
        setFixedHeight(height);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(preview);
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        RoundedFill::resizeEvent(event);
        QPainterPath path;
        // The preview is masked to the card's rounded rectangle on every resize, so the scene
        // never draws past the card's corners.
        path.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(event->size())), cardRadius, cardRadius);
        m_preview->setMask(QRegion(path.toFillPolygon().toPolygon()));
    }

private:
    QWidget* m_preview;
};

} // namespace

StudioPage::StudioPage(const Texts& texts, QWidget* preview, int cardHeight, QWidget* parent,
                       bool cardFilled)
    : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(18);
    column->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // The title shows in capitals with extra letter spacing, whatever case its text has.
    m_title = HomeText::label(texts.title.toUpper(),
                              HomeFont::tracked(HomeFont::system(11, QFont::DemiBold), 2));
    m_headline = HomeText::label(texts.headline, HomeFont::rounded(32, QFont::Bold));
    m_description = HomeText::paragraph(texts.description, HomeFont::style(HomeFont::Style::body),
                                        0, QPalette::PlaceholderText);
    // The card lays the preview out as its child, so the preview belongs to the card.
    m_card = new PreviewCard(preview, cardHeight, cardFilled, this);
    m_buttonRow = new QHBoxLayout();
    m_buttonRow->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_footnote = HomeText::paragraph(texts.footnote, HomeFont::style(HomeFont::Style::caption), 0,
                                     QPalette::PlaceholderText);
    column->addWidget(m_title);
    column->addWidget(m_headline);
    column->addWidget(m_description);
    column->addWidget(m_card);
    column->addLayout(m_buttonRow);
    column->addWidget(m_footnote);
}

StudioPage::~StudioPage() = default;

QList<QAbstractButton*> StudioPage::buttons() const {
    QList<QAbstractButton*> list;
    for (int i = 0; i < m_buttonRow->count(); ++i) {
        // Only items holding a button count, so a spacer or another widget in the row is skipped.
        if (auto* button = qobject_cast<QAbstractButton*>(m_buttonRow->itemAt(i)->widget())) {
            list << button;
        }
    }
    return list;
}

PawButton* StudioPage::addPausePlayButton() {
    // Kept in m_pausePlay so that changed can relabel it.
    m_pausePlay = new PawButton(QStringLiteral("Pause"), false, this);
    connect(m_pausePlay, &QAbstractButton::clicked, this, [this] { setPlaying(!m_playing); });
    m_buttonRow->addWidget(m_pausePlay);
    return m_pausePlay;
}

PawButton* StudioPage::addReplayButton(const QString& label, std::function<void()> before) {
    auto* button = new PawButton(label, true, this);
    // `before` is moved into the handler and runs on each click before the counter goes up.
    connect(button, &QAbstractButton::clicked, this, [this, before = std::move(before)] {
        if (before) {
            before();
        }
        startReplay();
    });
    m_buttonRow->addWidget(button);
    return button;
}

void StudioPage::setPlaying(bool playing) {
    m_playing = playing;
    changed();
}

void StudioPage::startReplay() {
    // Replay also resumes a paused page: paused at replay 3, a click gives replay 4, playing true
    // and the label Pause.
    m_replay += 1;
    m_playing = true;
    changed();
}

void StudioPage::changed() {
    // A page without a Pause/Play button skips the label and still hands its state over.
    if (m_pausePlay) {
        m_pausePlay->setText(m_playing ? QStringLiteral("Pause") : QStringLiteral("Play"));
    }
    applyState();
}
