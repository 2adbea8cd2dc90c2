#pragma once

#include <functional>

class CJobRunner;
class QDialog;

// A long job watched by a modal dialog: work runs on runner's worker while
// the dialog's own modal loop (the only one) keeps the window answering;
// the dialog closes once the worker has ended. A dialog closed first
// (Escape, the window's close) cancels the job and waits for its end.
class CModalJob
{
public:
    static void Run(CJobRunner& runner, QDialog& dialog, std::function<void()> work);
};
