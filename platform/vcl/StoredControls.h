// The published properties every control shares with its base, for the streaming registrations
// of the class library's controls and of the suite's own.
#pragma once

#include "vcl/Controls.h"
#include "vcl/Menus.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Streaming.h"

#include <vector>

namespace vcl {

// A control's pop-up menu, which only a pop-up menu of the form can be.
template <class T>
TPropInfo PopupMenuProperty() {
    // The registration's component setter is replaced so that a stored reference is checked. A
    // null component clears the menu. A component that is not a TPopupMenu makes the setter return
    // false without touching the control, and the reader's ResolveReferences turns that false into
    // an error naming the component's class.
    TPropInfo info = ComponentProperty<T>("PopupMenu", &T::PopupMenu, &T::SetPopupMenu);
    info.SetComponent = [](TPersistent* o, TComponent* c) {
        if (c && !dynamic_cast<TPopupMenu*>(c)) return false;
        static_cast<T*>(o)->SetPopupMenu(c);
        return true;
    };
    return info;
}

// Every control class's shared list. Integer properties with no default, such as Left, Top, Width
// and Height, are written on every save unless an ancestor holds the same value. Strings such as
// Caption and Hint are skipped only while empty. A WithDefault value is what the writer compares
// against when there is no ancestor.
template <class T>
std::vector<TPropInfo> ControlProperties() {
    // List order is the order the writer emits values, all events after all other values.
    // GetPropList keeps one entry per name, and a later entry with the same name takes the slot of
    // the earlier one.
    return {
        IntegerProperty<T>("Left", &T::Left, &T::SetLeft),
        IntegerProperty<T>("Top", &T::Top, &T::SetTop),
        IntegerProperty<T>("Width", &T::Width, &T::SetWidth),
        IntegerProperty<T>("Height", &T::Height, &T::SetHeight),
        StringProperty<T>("Caption", &T::Caption, &T::SetCaption),
        BooleanProperty<T>("Enabled", &T::Enabled, &T::SetEnabled).WithDefault(1),
        BooleanProperty<T>("Visible", &T::Visible, &T::SetVisible).WithDefault(1),
        ColorProperty<T>("Color", &T::Color, &T::SetColor).StoredWhen([](TPersistent* o) {
            // The predicate is consulted before the value is compared with any default. While
            // ParentColor is true nothing is written for Color, so reading gives the control
            // whatever the parent supplies.
            return !static_cast<T*>(o)->ParentColor();
        }),
        BooleanProperty<T>("ParentColor", &T::ParentColor, &T::SetParentColor).WithDefault(1),
        BooleanProperty<T>("ParentFont", &T::ParentFont, &T::SetParentFont).WithDefault(1),
        BooleanProperty<T>("ShowHint", &T::ShowHint, &T::SetShowHint).WithDefault(0).StoredWhen([](TPersistent* o) {
            // ShowHint follows the same rule against ParentShowHint. When it is stored, a false
            // value still matches its default of 0 and is skipped.
            return !static_cast<T*>(o)->ParentShowHint();
        }),
        BooleanProperty<T>("ParentShowHint", &T::ParentShowHint, &T::SetParentShowHint).WithDefault(1),
        // A font taken from the parent is the parent's to store.
        ClassProperty<T>("Font", &T::Font).StoredWhen([](TPersistent* o) { return !static_cast<T*>(o)->ParentFont(); }),
        EnumProperty<T>("Align", &T::Align, &T::SetAlign,
                        {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"})
            .WithDefault(0),
        StringProperty<T>("Hint", &T::Hint, &T::SetHint),
        IntegerProperty<T>("HelpContext", &T::HelpContext, &T::SetHelpContext).WithDefault(0),
        PopupMenuProperty<T>(),
        EventProperty<T>("OnClick", &T::OnClick),
        EventProperty<T>("OnDblClick", &T::OnDblClick),
        EventProperty<T>("OnMouseDown", &T::OnMouseDown),
        EventProperty<T>("OnMouseMove", &T::OnMouseMove),
        EventProperty<T>("OnMouseUp", &T::OnMouseUp),
    };
}

// Windowed controls get the control list with their own entries appended after it.
template <class T>
std::vector<TPropInfo> WinControlProperties() {
    auto props = ControlProperties<T>();
    props.push_back(BooleanProperty<T>("Ctl3D", &T::Ctl3D, &T::SetCtl3D).WithDefault(1));
    props.push_back(BooleanProperty<T>("ParentCtl3D", &T::ParentCtl3D, &T::SetParentCtl3D).WithDefault(1));
    // With no default, TabStop is written on every save, true or false, unless an ancestor holds
    // the same value.
    props.push_back(BooleanProperty<T>("TabStop", &T::TabStop, &T::SetTabStop));
    // GetPropList keeps one entry per name, so this second HelpContext takes the slot of the one
    // ControlProperties added.
    props.push_back(IntegerProperty<T>("HelpContext", &T::HelpContext, &T::SetHelpContext).WithDefault(0));
    props.push_back(EventProperty<T>("OnEnter", &T::OnEnter));
    props.push_back(EventProperty<T>("OnExit", &T::OnExit));
    props.push_back(EventProperty<T>("OnKeyDown", &T::OnKeyDown));
    props.push_back(EventProperty<T>("OnKeyPress", &T::OnKeyPress));
    props.push_back(EventProperty<T>("OnKeyUp", &T::OnKeyUp));
    return props;
}

// Own's entries are appended after Base's. An Own entry named like a Base entry takes that entry's
// earlier slot once GetPropList collapses names. T cannot be deduced from the arguments, so
// callers name it, as in With<T>.
template <class T>
std::vector<TPropInfo> With(std::vector<TPropInfo> Base, std::vector<TPropInfo> Own) {
    // Both vectors are taken by value, so Own's entries can be moved rather than copied.
    for (auto& p : Own) Base.push_back(std::move(p));
    return Base;
}

// Controls that store Text rather than Caption and start in the window colour (edits, lists).
template <class T>
std::vector<TPropInfo> TextControlProperties() {
    // Caption is dropped because a later entry can only replace an earlier one, never remove it.
    // The appended Color, ParentColor and TabStop then replace the inherited entries in their
    // slots. The new Color carries no ParentColor predicate, so it is written whenever it differs
    // from clWindow.
    auto props = WinControlProperties<T>();
    // Matching here is exact and case-sensitive, unlike SameName.
    std::erase_if(props, [](const TPropInfo& p) { return p.Name == "Caption"; });
    // Example: an edit whose Color is clWindow writes no Color, while clBtnFace is written.
    props.push_back(ColorProperty<T>("Color", &T::Color, &T::SetColor).WithDefault(clWindow));
    props.push_back(BooleanProperty<T>("ParentColor", &T::ParentColor, &T::SetParentColor).WithDefault(0));
    props.push_back(BooleanProperty<T>("TabStop", &T::TabStop, &T::SetTabStop).WithDefault(1));
    return props;
}

// A panel's own, for TPanel and the suite's panels that derive from TCustomPanel.
template <class T>
std::vector<TPropInfo> PanelProperties() {
    // The panel entries come after the windowed-control list. Its ParentColor entry replaces the
    // inherited one in place with a default of 0, so a panel with ParentColor off writes nothing
    // for it. A centred panel writes no Alignment, since taCenter is its default.
    return With<T>(
        WinControlProperties<T>(),
        {
            EnumProperty<T>("Alignment", &T::Alignment, &T::SetAlignment,
                            {"taLeftJustify", "taRightJustify", "taCenter"})
                .WithDefault(int(TAlignment::taCenter)),
            EnumProperty<T>("BevelInner", &T::BevelInner, &T::SetBevelInner, {"bvNone", "bvLowered", "bvRaised"})
                .WithDefault(int(TPanelBevel::bvNone)),
            EnumProperty<T>("BevelOuter", &T::BevelOuter, &T::SetBevelOuter, {"bvNone", "bvLowered", "bvRaised"})
                .WithDefault(int(TPanelBevel::bvRaised)),
            IntegerProperty<T>("BevelWidth", &T::BevelWidth, &T::SetBevelWidth).WithDefault(1),
            IntegerProperty<T>("BorderWidth", &T::BorderWidth, &T::SetBorderWidth).WithDefault(0),
            EnumProperty<T>("BorderStyle", &T::BorderStyle, &T::SetBorderStyle, {"bsNone", "bsSingle"})
                .WithDefault(int(TBorderStyle::bsNone)),
            BooleanProperty<T>("Locked", &T::Locked, &T::SetLocked).WithDefault(0),
            // A panel starts in the face colour, not its parent's.
            BooleanProperty<T>("ParentColor", &T::ParentColor, &T::SetParentColor).WithDefault(0),
            EventProperty<T>("OnResize", &T::OnResize),
        });
}

} // namespace vcl
