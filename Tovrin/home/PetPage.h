#pragma once

#include <QWidget>

#include <functional>

class CareButton;
class GlassCard;
class HomeView;
class NeedsCard;
class QLabel;
class WelcomeCard;

// The Home page: the greeting by the time of day and the user's first name
// and, while a companion lives, the status column (weather, needs, activity
// and the four care buttons); without one, the welcome card. It lies over
// the room picture and is drawn light on dark whatever the appearance.
class PetPage : public QWidget {
    Q_OBJECT
public:
    explicit PetPage(HomeView& view, QWidget* parent = nullptr);

    void refresh();

    // "Good morning" (hours 0 to 11), "Good afternoon" (12 to 16) or
    // "Good evening" (17 to 23).
    static QString greeting(int hour);
    QString greetingTitle() const;
    WelcomeCard* welcomeCard() const { return welcome_; }
    NeedsCard* needsCard() const { return needs_; }
    CareButton* careButton(const QString& title) const;
    // The weather card shown now, if any.
    QWidget* weatherCard() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void runCare(int action);
    void makeWeatherCard();
    void dropWeatherCard();

    HomeView& view_;
    WelcomeCard* welcome_;
    QWidget* companionLayout_;
    QLabel* title_;
    QWidget* statusColumn_;
    GlassCard* weather_;
    NeedsCard* needs_;
    QList<CareButton*> care_;
};
