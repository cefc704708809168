#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class PawButton;
class QAbstractButton;
class QHBoxLayout;
class QLabel;

// A studio page: a leading-aligned column, 18 points between items, of the
// title (the page's label in capitals), the headline, the description, the
// preview card (as wide as the page, on the panel fill at 0.4 in a rounded
// rectangle of radius 24 that also clips it), the button row and the
// footnote. The page sets no margin, background or scrolling of its own:
// the host supplies them.
//
// It keeps the page's state, `playing` (true) and `replay` (0), and hands it
// to its preview after every change and once when it is made (the preview's
// first update, which starts the clip).
class StudioPage : public QWidget {
    Q_OBJECT
public:
    struct Texts {
        QString title;
        QString headline;
        QString description;
        QString footnote;
    };

    ~StudioPage() override;

    bool playing() const { return m_playing; }
    int replay() const { return m_replay; }

    QLabel* titleLabel() const { return m_title; }
    QLabel* headlineLabel() const { return m_headline; }
    QLabel* descriptionLabel() const { return m_description; }
    QLabel* footnoteLabel() const { return m_footnote; }
    QWidget* card() const { return m_card; }
    // The buttons of the button row, in order.
    QList<QAbstractButton*> buttons() const;

protected:
    // `cardFilled` false leaves the card without its fill (for a preview that
    // paints every pixel of the card itself).
    StudioPage(const Texts& texts, QWidget* preview, int cardHeight, QWidget* parent,
               bool cardFilled = true);

    // Hands the page's state to the preview.
    virtual void applyState() = 0;

    QHBoxLayout* buttonRow() const { return m_buttonRow; }
    // "Pause" while playing, else "Play"; filled; toggles playing.
    PawButton* addPausePlayButton();
    // A soft button that adds 1 to replay and plays; `before` runs first.
    PawButton* addReplayButton(const QString& label, std::function<void()> before = {});
    void setPlaying(bool playing);
    // replay + 1, playing, then the preview hears of it.
    void startReplay();
    void changed();

private:
    bool m_playing = true;
    int m_replay = 0;
    QLabel* m_title;
    QLabel* m_headline;
    QLabel* m_description;
    QLabel* m_footnote;
    QWidget* m_card;
    QHBoxLayout* m_buttonRow;
    PawButton* m_pausePlay = nullptr;
};
