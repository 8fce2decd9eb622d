/*
 * Sets Qt's override cursor to the wait cursor on construction and restores it on destruction, so
 * each object undoes only its own change.
 */
#include "platform/ui/BusyCursor.h"

#include <QApplication>
#include <QCursor>

namespace ui {

BusyCursor::BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }

BusyCursor::~BusyCursor() { QApplication::restoreOverrideCursor(); }

} // namespace ui
