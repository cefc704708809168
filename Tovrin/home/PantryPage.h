#pragma once

#include <QWidget>

// The Pantry page: the section header and two cards, everyday bites (the
// kibble's picture) and fresh water. It depends on nothing in the household.
class PantryPage : public QWidget {
    Q_OBJECT
public:
    explicit PantryPage(QWidget* parent = nullptr);
};
