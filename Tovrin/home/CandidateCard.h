#pragma once

#include "model/Breed.h"

#include <QWidget>

class QLabel;
class ScaledSlot;

// The companion on offer on the Adopt a pet page, 300 wide: its portrait
// (the kitten's loop, or the puppy's still scaled by 1.65) over a warm
// gradient with the kind badge, its name, its personality and the
// personality row.
class CandidateCard : public QWidget {
    Q_OBJECT
public:
    explicit CandidateCard(QWidget* parent = nullptr);

    void setBreed(const Breed& breed);
    QWidget* portrait() const;
    QString badgeText() const;
    QString name() const;

    // "Doodle" for the tabby, "Cookie" for any other breed.
    static QString candidateName(const Breed& breed);
    // "KITTEN" for species "Cat", "PUPPY" otherwise.
    static QString kindBadge(const Breed& breed);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* area_;
    ScaledSlot* kittenSlot_;
    ScaledSlot* puppySlot_;
    QLabel* badge_;
    QLabel* name_;
    QLabel* personality_;
    QWidget* outline_;
};
