#pragma once

#include "desktop/shell/controls/CTreeEditCore.h"

// The rules of the content tree editors: the tree editor's rules on the
// sections ("Sezioni", with their switches and one icon per section and
// language) or on the forum or chat topics ("Argomenti forum",
// "Argomenti chat"), whose tables CContentTreeTables gives.
class CContentTreeCore : public CTreeEditCore
{
public:
    enum Kind { Sezioni, ArgomentiForum, ArgomentiChat };

    CContentTreeCore(CDaoDatabase& database, Kind kind, const QString& projectFolder);

    Kind GetKind() const { return m_kind; }

private:
    Kind m_kind;
};
