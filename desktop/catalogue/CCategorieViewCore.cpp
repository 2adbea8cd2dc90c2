/*
 * Gives the tree editor core a CCategorieTables on the same database and project folder.
 */
#include "desktop/catalogue/CCategorieViewCore.h"

#include "desktop/catalogue/CCategorieTables.h"

CCategorieViewCore::CCategorieViewCore(CDaoDatabase& database, const QString& projectFolder)
    : CTreeEditCore(database, std::make_unique<CCategorieTables>(database, projectFolder), projectFolder)
{
}
