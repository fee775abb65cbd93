#pragma once
// The number prefixes of the current document taken off around an edit that
// reorders its rows or changes their set: the numbering mode is kept and set
// to 0, the names are stripped (forced numbering), and at the end the mode
// comes back and the names are numbered again. The end comes on every way
// out, an exception included, so a failed edit never leaves numbering off.

#include "FormVexaState.h"
#include "ServicesEditing.h"

class NumberingScope
{
public:
    // fileIsOpening as DoAutoNumbering takes it: true keeps the active tab
    // from being shown again after each numbering.
    NumberingScope(FormVexaState &FormVexa, ServicesEditing &editing, bool fileIsOpening)
        : FormVexa_(FormVexa), editing_(editing), fileIsOpening_(fileIsOpening), mode_(FormVexa.AutoNumbering.Tag)
    {
        FormVexa_.AutoNumbering.Tag = 0;
        try {
            editing_.DoAutoNumbering(true, fileIsOpening_);
        } catch (...) {
            FormVexa_.AutoNumbering.Tag = mode_;
            throw;
        }
    }
    ~NumberingScope()
    {
        try {
            End();
        } catch (...) {
            // The mode is back; the names are numbered at the next edit.
        }
    }
    NumberingScope(const NumberingScope &) = delete;
    NumberingScope &operator=(const NumberingScope &) = delete;

    // Restores the mode and numbers the names now rather than at the end of
    // the scope; once only.
    void End()
    {
        if (ended_)
            return;
        ended_ = true;
        FormVexa_.AutoNumbering.Tag = mode_;
        editing_.DoAutoNumbering(true, fileIsOpening_);
    }

private:
    FormVexaState &FormVexa_;
    ServicesEditing &editing_;
    bool fileIsOpening_;
    int mode_;
    bool ended_ = false;
};
