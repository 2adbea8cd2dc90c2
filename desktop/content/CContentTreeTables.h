#pragma once

#include "desktop/shell/controls/ITreeEditTables.h"

#include <memory>

class CDaoDatabase;

// The tables of the content trees: the sections (Sezioni, SezioniLingue,
// with five switches, and one icon per section and language under
// website/images/sezioni) and the forum or chat topics (Argomenti of one
// Tipo, ArgomentiLingue).
class CContentTreeTables
{
public:
    enum TopicKind { Forum = 0, Chat = 1 };

    static std::unique_ptr<ITreeEditTables> Sezioni(CDaoDatabase& database, const QString& projectFolder);
    static std::unique_ptr<ITreeEditTables> Argomenti(CDaoDatabase& database, int kind,
                                                          const QString& projectFolder);
};
