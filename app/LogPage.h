#pragma once
// The diagnostic page "Log": the progress lines (left) and the error lines (right) of the
// program's runs. There is no log file: the lines last until they are cleared.

#include <QWidget>

class QPlainTextEdit;

class LogPage final : public QWidget {
public:
    explicit LogPage(QWidget *parent = nullptr);

    QPlainTextEdit *MemoLog;
    QPlainTextEdit *MemoError;
};
