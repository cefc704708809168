#pragma once

#include <QHash>
#include <QUuid>
#include <QWidget>

class HomeView;
class MemoryRow;
class QVBoxLayout;

// The Memories page: the household's former companions, newest first, one
// row each, or a card saying the story is just beginning. Rows are kept by
// the memory's id; a row's portrait is made when the row first comes into
// view.
class MemoriesPage : public QWidget {
    Q_OBJECT
public:
    explicit MemoriesPage(HomeView& view, QWidget* parent = nullptr);

    void refresh();
    QList<MemoryRow*> rows() const;
    // Makes the portraits of the rows that can be seen now.
    void revealVisibleRows();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void watchScrolling();

    HomeView& view_;
    QWidget* emptyState_;
    QVBoxLayout* rowsLayout_;
    QHash<QUuid, MemoryRow*> rows_;
    QList<MemoryRow*> order_;
    bool watching_ = false;
};
