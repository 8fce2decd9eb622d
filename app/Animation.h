#pragma once
// The tool bar's animation: an area that plays an animation file while a run goes on and shows
// its first picture before. It stays empty when no file is set or the file is no animation it
// can play.

#include <QLabel>

class Animation final : public QLabel {
public:
    explicit Animation(const QString &name, QSize size, QWidget *parent = nullptr);

    // False, leaving the area empty, when fileName is missing or cannot be played.
    bool setFileName(const QString &fileName);
    // Plays or stops the animation; without one, nothing happens.
    void start();
    void stop();
};
