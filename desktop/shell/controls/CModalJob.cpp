/*
 * Finished accepts the dialog, so exec returns either when the job ends or when the dialog closes
 * first.
 */
#include "desktop/shell/controls/CModalJob.h"

#include "desktop/shell/controls/CJobRunner.h"

#include <QDialog>

void CModalJob::Run(CJobRunner& runner, QDialog& dialog, std::function<void()> work)
{
    dialog.setModal(true);
    const QMetaObject::Connection ended =
        QObject::connect(&runner, &CJobRunner::Finished, &dialog, [&dialog] { dialog.done(QDialog::Accepted); });
    runner.Start(std::move(work));
    dialog.exec();
    // A runner still running means the dialog closed first, so the job is cancelled and waited for
    // here.
    if (runner.IsRunning()) {
        runner.Cancel();
        runner.Wait();
    }
    QObject::disconnect(ended);
    dialog.hide();
}
