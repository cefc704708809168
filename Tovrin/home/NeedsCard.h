#pragma once

#include <QWidget>

class BorderlessButton;
class HomeView;
class NeedRow;
class QLabel;

// The companion's three needs (hunger, thirst, mood), then what it is doing
// with the Nap/Wake button, divided by thin white lines.
class NeedsCard : public QWidget {
    Q_OBJECT
public:
    explicit NeedsCard(HomeView& view, QWidget* parent = nullptr);

    void refresh();
    NeedRow* hunger() const { return hunger_; }
    NeedRow* thirst() const { return thirst_; }
    NeedRow* mood() const { return mood_; }
    QString activity() const;
    BorderlessButton* napButton() const { return nap_; }

    static const QStringList& hungerBands();
    static const QStringList& thirstBands();
    static const QStringList& moodBands();

private:
    HomeView& view_;
    NeedRow* hunger_;
    NeedRow* thirst_;
    NeedRow* mood_;
    QLabel* activity_;
    BorderlessButton* nap_;
};
