#pragma once

#include <QWidget>

class CozyActionButton;
class HomeView;

// The Home page without a companion: "Welcome to Fennow", a line of
// invitation and "Meet the pets", which opens Adopt a pet.
class WelcomeCard : public QWidget {
    Q_OBJECT
public:
    explicit WelcomeCard(HomeView& view, QWidget* parent = nullptr);

    CozyActionButton* meetButton() const { return meet_; }

private:
    CozyActionButton* meet_;
};
