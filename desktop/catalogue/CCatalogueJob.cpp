/*
 * Runs a catalogue job's three steps against a working copy of the project database. Prepare
 * resets the run's state, calls Check and makes the copy. Work opens the copy, holds back file
 * deletions and runs WorkOnCopy inside a transaction that is committed only on Done. Finish swaps
 * the copy in on Done and only then removes the held files. m_pCopy is the state the steps share:
 * when Prepare leaves it empty, Work answers Failed and Finish leaves the project alone, and
 * Finish always releases it.
 */
#include "desktop/catalogue/CCatalogueJob.h"

#include "desktop/catalogue/CWorkingCopy.h"
#include "desktop/shell/projects/CProjectFolder.h"
#include "platform/dao/CDaoException.h"
#include "platform/dao/CExceptionText.h"
#include "platform/dao/CDaoTransaction.h"

CCatalogueJob::CCatalogueJob(CDaoDatabase& project, const QString& projectFolder)
    : m_project(project), m_strProjectFolder(CProjectFolder::WithSlash(projectFolder))
{
}

CCatalogueJob::~CCatalogueJob() = default;

CCatalogueJob::Result CCatalogueJob::Run(ICatalogueProgress& progress)
{
    if (!Prepare())
        return Failed;
    return Finish(Work(progress));
}

bool CCatalogueJob::Prepare()
{
    // Reset so the same job object can run again; a stop or error left from an earlier run would
    // otherwise carry over.
    m_bStop = false;
    m_strError.clear();
    m_heldFiles.clear();
    if (!Check())
        return false;
    m_pCopy = std::make_unique<CWorkingCopy>(m_project, m_strProjectFolder);
    try {
        m_pCopy->Make();
    } catch (const CDaoException& e) {
        m_strError = e.GetErrorMessage();
        // With no copy left, Work answers Failed and Finish returns without touching the project.
        m_pCopy.reset();
        return false;
    }
    return true;
}

QString CCatalogueJob::ScratchFolder() const
{
    // Before Prepare, or after Finish, there is no copy, so the project folder is answered
    // instead.
    return m_pCopy ? m_pCopy->ScratchFolder() : m_strProjectFolder;
}

CCatalogueJob::Result CCatalogueJob::Work(ICatalogueProgress& progress)
{
    if (!m_pCopy)
        return Failed;
    Result result = Failed;
    try {
        m_pCopy->OpenCopy();
        CDaoDatabase& copy = m_pCopy->Database();
        // Pictures of deleted rows stay until the copy is the database.
        copy.HoldFileDeletions(true);
        CDaoTransaction transaction(copy);
        result = WorkOnCopy(copy, progress);
        if (result == Done)
            transaction.Commit();
    } catch (...) {
        // Whatever the work threw, the copy is dropped and the project
        // stays as it was.
        m_strError = CExceptionText::Current();
        result = Failed;
    }
    // This runs after the try block, so the copy is closed on success and failure alike. The held
    // deletions are taken even after a failure; Finish then drops them unused.
    m_pCopy->CloseCopy();
    m_heldFiles = m_pCopy->Database().TakeHeldFileDeletions();
    return result;
}

CCatalogueJob::Result CCatalogueJob::Finish(Result worked)
{
    if (!m_pCopy)
        return worked;
    if (worked == Done) {
        try {
            // Done can still turn into Failed here if putting the copy in place throws.
            m_pCopy->Swap();
        } catch (const CDaoException& e) {
            m_strError = e.GetErrorMessage();
            worked = Failed;
        }
    }
    m_pCopy.reset();
    // Files of deleted rows go only once the copy is the database; after any failure the project
    // still refers to them.
    if (worked == Done)
        CDaoDatabase::RemoveFiles(m_heldFiles);
    m_heldFiles.clear();
    return worked;
}
