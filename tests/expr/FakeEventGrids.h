/*
 * Test doubles for the grid model. FakeEventOption answers TEventOption queries from public tables
 * that tests fill directly. FakeEventGrids registers itself with SetChipEventGrids on
 * construction, clears it on destruction and finds options by exact "grid/option" key. Copying is
 * deleted so a copy cannot uninstall the table early. EventList and EventRadioGroup use map
 * operator[], so asking for an unknown name leaves an empty entry behind, which tests check.
 */
#pragma once

#include "expr/Dbgflags.h"
#include "expr/Eventgridtable.h"
#include "expr/Eventoption.h"

#include <map>
#include <string>
#include <vector>

// A grid option held in plain tables, standing in for the grid model.
class FakeEventOption : public TEventOption {
public:
    struct RadioGroup {
        std::string Name;
        std::string Event;
    };

    std::string EventOptionName() const override { return Name; }
    std::string EventOptionType() const override { return Type; }
    // Searches from the back, so a later column with the same name wins. The name match is
    // case-sensitive.
    std::optional<TEventColumn> FindEventColumn(std::string_view name) const override
    {
        for (auto column = Columns.rbegin(); column != Columns.rend(); ++column) {
            if (column->Name == name)
                return *column;
        }
        return std::nullopt;
    }
    // Returns a copy that carries the requested name, even for a list just inserted empty.
    TEventList EventList(const std::string& name) override
    {
        TEventList& list = Lists[name];
        list.Name = name;
        return list;
    }
    // A group whose Name is empty counts as absent.
    std::optional<std::string> EventRadioGroup(const std::string& name) override
    {
        const RadioGroup& group = Groups[name];
        if (group.Name.empty())
            return std::nullopt;
        return group.Event;
    }
    // "$0" names the column at the previous value; an unknown one empties the statement.
    std::string ExpandEventVariables(const TEventColumn&, const std::string& statement, std::int32_t previousValue,
                                     std::int32_t) const override
    {
        // Only the first "$0" is replaced. With previousValue 1 and columns colA, colB, "x/$0 = 1"
        // becomes "x/colB = 1".
        const auto at = statement.find("$0");
        if (at == std::string::npos)
            return statement;
        if (previousValue < 0 || previousValue >= static_cast<std::int32_t>(Columns.size()))
            return {};
        return statement.substr(0, at) + Columns[static_cast<std::size_t>(previousValue)].Name + statement.substr(at + 2);
    }
    bool EvalEventCondition(TDynaExpr& engine, const TEventColumn&, const std::string& condition) const override
    {
        // Passes the condition unchanged to the given engine, so it resolves names through
        // whatever tree that engine holds.
        return engine.EvalBoolExpr(dv::sstr(condition));
    }

    std::string Name;
    std::string Type = "2dim";
    std::vector<TEventColumn> Columns;
    std::map<std::string, TEventList> Lists;
    std::map<std::string, RadioGroup> Groups;
};

// Options by "grid/option" path, installed as the chip program's grid table while it lives.
class FakeEventGrids : public TEventGridTable {
public:
    FakeEventGrids() { SetChipEventGrids(this); }
    ~FakeEventGrids() override { SetChipEventGrids(nullptr); }
    FakeEventGrids(const FakeEventGrids&) = delete;
    FakeEventGrids& operator=(const FakeEventGrids&) = delete;

    TEventOption* FindOptionByPath(std::string_view path) override
    {
        const auto found = Options.find(std::string(path));
        return found == Options.end() ? nullptr : &found->second;
    }

    std::map<std::string, FakeEventOption> Options;
};
