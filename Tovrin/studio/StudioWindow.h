#pragma once

#include <QWidget>

#include <functional>
#include <vector>

class QListWidget;
class QScrollArea;

// The studio's developer window: the list of every studio page, in the
// order of the players, and below it the two previews without a page of
// their own (the look-around clip and the butterfly chase), beside the page
// or preview shown. Only the shown one exists, so only its clip runs.
class StudioWindow : public QWidget {
    Q_OBJECT
public:
    explicit StudioWindow(QWidget* parent = nullptr);
    ~StudioWindow() override;

    // The list's entries: the pages, then the previews.
    QStringList titles() const;
    int currentIndex() const;
    void showEntry(int index);
    // The page or preview panel shown.
    QWidget* current() const { return m_current; }

private:
    struct Entry {
        QString title;
        std::function<QWidget*()> make;
    };

    QListWidget* m_list;
    QScrollArea* m_scroll;
    QWidget* m_current = nullptr;
    std::vector<Entry> m_entries;
};
