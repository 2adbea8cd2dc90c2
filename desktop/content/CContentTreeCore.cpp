/*
 * Builds a tree editor core whose tables match its kind: TablesOf picks the section tables or the
 * topic tables, and the constructor hands them to CTreeEditCore while keeping the kind for
 * GetKind.
 */
#include "desktop/content/CContentTreeCore.h"

#include "desktop/content/CContentTreeTables.h"

namespace {

std::unique_ptr<ITreeEditTables> TablesOf(CDaoDatabase& database, CContentTreeCore::Kind kind,
                                          const QString& projectFolder)
{
    if (kind == CContentTreeCore::Sezioni)
        return CContentTreeTables::Sezioni(database, projectFolder);
    // Any kind other than sections or chat topics gets the forum topics.
    return CContentTreeTables::Argomenti(
        database, kind == CContentTreeCore::ArgomentiChat ? CContentTreeTables::Chat : CContentTreeTables::Forum,
        projectFolder);
}

} // namespace

CContentTreeCore::CContentTreeCore(CDaoDatabase& database, Kind kind, const QString& projectFolder)
    : CTreeEditCore(database, TablesOf(database, kind, projectFolder), projectFolder), m_kind(kind)
{
}
