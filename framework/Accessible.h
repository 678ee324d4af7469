// The framework's side of assistive technology: the objects a form shows to a screen reader.
#pragma once

#include "framework/AccessibleFacts.h"

#include <string>

class TCustomForm;

// One object of a window as a reader sees it: a control, or something a form paints itself.
class TAccessibleObject {
public:
    virtual ~TAccessibleObject() = default;
    virtual TAccessibleFacts AccessibleFacts() const = 0;
    // Does the action named in the facts.
    virtual void AccessibleAction() {}
    // The form whose window shows the object, or nullptr.
    virtual TCustomForm* AccessibleForm() const = 0;
    // Tells the window's assistive technology, if the object is in its tree and the window exists.
    void AccessibleChanged(TAccessibleEvent event) const;
};

// Something a form paints straight onto itself, with no control behind it: its facts are set by the
// form, which reports their changes.
class TAccessibleArea : public TAccessibleObject {
public:
    explicit TAccessibleArea(TCustomForm& form) : FForm(form) {}
    TAccessibleFacts Facts;
    TAccessibleFacts AccessibleFacts() const override { return Facts; }
    TCustomForm* AccessibleForm() const override { return &FForm; }

private:
    TCustomForm& FForm;
};

// A caption as it is read out: without the "&" that marks the accelerator ("&&" is one "&") unless
// prefixes is false (text drawn with no accelerator), with its line breaks as single spaces.
std::string AccessibleText(const std::string& caption, bool prefixes = true);
// The accelerator of a caption as a reader says it ("Alt+B"), or empty.
std::string AccessibleShortcut(const std::string& caption);
