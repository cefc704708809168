#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

#include <optional>

// A 46 by 46 round avatar of the companion: the kitten's picture for "tabby",
// the puppy's for any other id, on white at 0.14, clipped to a circle and
// outlined in white at 0.25; without an id or a picture, a heart in white at
// 0.8. The picture is read again whenever the id is set, never kept.
class CompanionAvatar : public QWidget {
    Q_OBJECT
public:
    explicit CompanionAvatar(std::optional<QString> breedID = std::nullopt,
                             QWidget* parent = nullptr);

    std::optional<QString> breedID() const { return breedID_; }
    void setBreedID(std::optional<QString> breedID);
    bool hasPicture() const { return !picture_.isNull(); }

    static constexpr int side = 46;
    // "Rooms/kitten-avatar.png" or "Rooms/puppy-avatar.png".
    static QString picturePath(const QString& breedID);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QString> breedID_;
    QImage picture_;
};
