#pragma once

#include "desktop/shell/controls/CTreeEditCore.h"

#include <QWidget>

#include <functional>
#include <memory>

class CIdDragTree;
class CValidatedEdit;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QToolButton;

// The tree editor's window: the tree on the left, the selected row's code,
// name and description on the right with the buttons, the kind's switches
// and its picture. Every change is stored at once by the core
// (CTreeEditCore), so the frame closes without questions; this widget shows
// the core's tree and state and forwards the tree's clicks and drops and
// the buttons. CCategorieView and CContentTreeView are this window on
// their kind, each an editor view of the program.
class CTreeEditView : public QWidget
{
    Q_OBJECT
public:
    enum ButtonIndex { Insert, Save, Revert, Delete, Picture, MoveUp, MoveDown, ButtonCount };

    // What a kind shows besides the tree and the fields.
    struct Look
    {
        QString strTitle;        // caption of a database error or a refused picture
        QString strHint;         // how to insert, edit and delete, under the buttons
        QString strPictureBox;   // the picture frame's title; empty: no picture
        QString strPictureTip;   // the picture button's tip
        bool bLettersAndDigitsCode = false;
        QStringList switches;    // check boxes for the row's switches, in order
    };

    ~CTreeEditView() override;

    CTreeEditCore& Core() { return *m_core; }
    CIdDragTree* Tree() const { return m_pTree; }
    CValidatedEdit* CodiceEdit() const { return m_pCodice; }
    CValidatedEdit* NomeEdit() const { return m_pNome; }
    QPlainTextEdit* DescrizioneEdit() const { return m_pDescrizione; }
    QCheckBox* Switch(int i) const { return m_switches[i]; }
    QToolButton* Button(int index) const { return m_buttons[index]; }
    QLabel* PictureFrame() const { return m_pPicture; }
    void Press(int button);

    // The main frame's editing language changed (the views' RefreshLanguage).
    void ChangeLanguage();

    // The main frame's languages, read when the language changes; the
    // picture chooser (a file dialog unless a test answers; "" when
    // cancelled).
    std::function<QString()> m_currentLanguage;
    std::function<QString()> m_defaultLanguage;
    std::function<QString()> m_choosePicture;

protected:
    CTreeEditView(std::unique_ptr<CTreeEditCore> core, const Look& look, const QString& currentLanguage,
                  const QString& defaultLanguage, QWidget* parent);

private:
    QLayout* MakeFields();
    QWidget* MakePictureBox();
    template <typename F> void Guard(F&& step);
    void Rebuild();
    void ShowState();
    void ShowPicture();
    void OnPressed(qint32 id, bool wasSelected);
    CTreeEditCore::Fields Typed() const;
    void Refused(const CTreeEditCore::Refusal& refusal);
    void AskDelete();
    void ChoosePicture();

    std::unique_ptr<CTreeEditCore> m_core;
    Look m_look;
    CIdDragTree* m_pTree = nullptr;
    CValidatedEdit* m_pCodice = nullptr;
    CValidatedEdit* m_pNome = nullptr;
    QPlainTextEdit* m_pDescrizione = nullptr;
    QCheckBox* m_switches[ITreeEditTables::kSwitchCount] = {};
    QLabel* m_pPicture = nullptr;
    QToolButton* m_buttons[ButtonCount] = {};
    bool m_bRebuilding = false;
};
