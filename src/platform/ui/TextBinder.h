#pragma once

// Keeps a window's texts in the language in use: each binding sets its text
// now and again after every switch of language, as long as the binder (a
// member of the window, so it dies with the controls it names) lives.

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QWidget>
#include <functional>
#include <vector>

#include "platform/Lang.h"

class TTextBinder {
public:
    TTextBinder() : Handle(Lang::OnChanged([this] { Apply(); })) {}
    ~TTextBinder() { Lang::RemoveOnChanged(Handle); }
    TTextBinder(const TTextBinder&) = delete;
    TTextBinder& operator=(const TTextBinder&) = delete;

    // Any text setting: run now and after each switch.
    void Add(std::function<void()> apply)
    {
        apply();
        Appliers.push_back(std::move(apply));
    }

    template <typename T> T* Text(T* control, const char* name)
    {
        Add([control, name] { control->setText(Tr(name)); });
        return control;
    }
    QMenu* Title(QMenu* menu, const char* name)
    {
        Add([menu, name] { menu->setTitle(Tr(name)); });
        return menu;
    }
    QGroupBox* Title(QGroupBox* box, const char* name)
    {
        Add([box, name] { box->setTitle(Tr(name)); });
        return box;
    }
    QWidget* WindowTitle(QWidget* window, const char* name)
    {
        Add([window, name] { window->setWindowTitle(Tr(name)); });
        return window;
    }

    void Apply()
    {
        for (const auto& apply : Appliers)
            apply();
    }

private:
    std::vector<std::function<void()>> Appliers;
    int Handle;
};
