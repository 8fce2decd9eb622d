/*
 * Shows an animation file in a fixed-size, centred label that holds at most one QMovie as its
 * child. setFileName swaps the movie in only once it proves valid, and start and stop act on
 * whatever movie is set.
 */
#include "app/Animation.h"

#include <QMovie>

Animation::Animation(const QString &name, QSize size, QWidget *parent)
    : QLabel(parent)
{
    setObjectName(name);
    setFixedSize(size);
    setAlignment(Qt::AlignCenter);
}

bool Animation::setFileName(const QString &fileName)
{
    if (fileName.isEmpty())
        return false;
    auto *movie = new QMovie(fileName, {}, this);
    if (!movie->isValid()) {
        delete movie;
        return false;
    }
    // Only reached after the new movie passed validation, so a rejected file returns earlier and
    // keeps whatever movie was set before. Movies made here are children of this label, so the
    // previous one is deleted before setMovie to keep only one alive; deleting null when none is
    // set does nothing.
    delete QLabel::movie();
    setMovie(movie);
    // Idle, the area shows the animation's first picture.
    movie->jumpToFrame(0);
    return true;
}

void Animation::start()
{
    if (QMovie *animation = movie())
        animation->start();
}

void Animation::stop()
{
    if (QMovie *animation = movie())
        animation->stop();
}
