#pragma once

#include "desktop/shell/controls/CIdTree.h"
#include "desktop/shell/controls/ITreeEditTables.h"

#include <QString>
#include <QVector>

#include <memory>

class CDaoDatabase;

// The rules of a tree editor, without widgets: the categories, the
// sections and the forum and chat topics are one editor on different
// tables (ITreeEditTables). The tree in the editing language (the default
// language's names where a row has none), the selection and the editing
// state, and every change the merchant can make, each written at once
// through the table classes: insert, save, revert, delete with the whole
// subtree, move among sisters, move or copy under another row, and one
// picture per row and language where the kind has pictures. The widget
// (CTreeEditView) shows Tree() and the fields, and forwards clicks, drops
// and buttons here.
class CTreeEditCore
{
public:
    enum Field { NoField, CodiceField, NomeField, DescrizioneField };
    enum DropCommand { DropCopy = 113, DropMove = 114 };
    static constexpr int kCodeLength = 20;
    static constexpr int kNameLength = 50;

    struct Fields
    {
        QString codice;
        QString nome;
        QString descrizione;
        bool switches[ITreeEditTables::kSwitchCount] = {};
    };

    // A refused insert or save: the message (caption "Validazione campi")
    // and the field to put the focus on; empty text when it went through.
    struct Refusal
    {
        QString strText;
        Field focus = NoField;
        bool IsRefused() const { return !strText.isEmpty(); }
    };

    using Node = CIdTree::Node;

    CTreeEditCore(CDaoDatabase& database, std::unique_ptr<ITreeEditTables> tables, const QString& projectFolder);
    virtual ~CTreeEditCore();
    CTreeEditCore(const CTreeEditCore&) = delete;
    CTreeEditCore& operator=(const CTreeEditCore&) = delete;

    void SetLanguages(const QString& current, const QString& fallback);
    // Reads the picture width and fills the tree.
    void Start();
    // A new editing language: fields blanked, nothing selected, tree rebuilt.
    void RefreshLanguage(const QString& current, const QString& fallback);

    // Node 0 is the root (ID 0).
    const CIdTree& Tree() const { return m_tree; }
    const QVector<Node>& Nodes() const { return m_tree.Nodes(); }
    int IndexOf(qint32 id) const { return m_tree.IndexOf(id); }
    qint32 Selected() const { return m_nSelected; }
    bool IsEditing() const { return m_bEditing; }
    const Fields& CurrentFields() const { return m_fields; }
    bool HasPictures() const { return !m_tables->PictureFolder().isEmpty(); }

    // The tree's selection changed (0: none).
    void Select(qint32 id);
    // A click on id (0: on no item); a click on the selected item edits it.
    void Click(qint32 id);

    bool CanInsert() const { return !m_bEditing; }
    bool CanEdit() const { return m_bEditing && m_nSelected > 0; }
    bool CanMoveUp() const;
    bool CanMoveDown() const;

    Refusal Insert(const Fields& typed);
    Refusal Save(const Fields& typed);
    void Revert();
    // The question asked before Delete, naming what goes and what stays.
    QString DeleteQuestion() const;
    QString DeleteCaption() const { return m_tables->DeleteCaption(); }
    void Delete();
    bool MoveUp() { return Move(-1); }
    bool MoveDown() { return Move(+1); }
    // Moves or copies source under target; false when the drop makes no
    // sense (onto itself, into its own subtree, a move onto its parent).
    bool Drop(qint32 source, qint32 target, int command);

    // The edited row's picture in the editing language: the new picture is
    // written beside the old one first, the language row is flagged for
    // the upload, and only then the old picture (of either type) goes. A
    // picture that can't be read or written, or a flag that can't be
    // saved, leaves the old picture and the row as they were (false, with
    // error set).
    bool SetPicture(const QString& file, QString* error);
    // The picture shown for the selected row, empty when none.
    QString PicturePath() const;

    // The rows under id and id itself, children before their parent.
    QVector<qint32> SubtreeBottomUp(qint32 id) const;
    bool IsInSubtree(qint32 id, qint32 top) const;

private:
    Refusal Check(Fields& typed, qint32 self) const;
    void Reload();
    void Blank();
    Fields Stored(qint32 id) const;
    bool Move(int direction);
    void CopyUnder(qint32 source, qint32 target);
    QString PictureBase(qint32 id) const;
    bool PutPicture(const QString& written, const QString& base, const QString& target, QString* error);

    CDaoDatabase& m_db;
    std::unique_ptr<ITreeEditTables> m_tables;
    QString m_strProjectFolder;   // ends with "/"
    QString m_strCurrent;
    QString m_strDefault;
    qint32 m_nPictureWidth = 0;
    CIdTree m_tree;
    qint32 m_nSelected = 0;
    bool m_bEditing = false;
    Fields m_fields;
};
