#pragma once

#include "desktop/shell/controls/CTreeEditCore.h"

// The rules of the category tree editor: the tree editor's rules on the
// categories (CCategorieTables), with one picture per category and
// language. The widget shows Tree() and the fields, and forwards clicks,
// drops and buttons here.
class CCategorieViewCore : public CTreeEditCore
{
public:
    CCategorieViewCore(CDaoDatabase& database, const QString& projectFolder);
};
