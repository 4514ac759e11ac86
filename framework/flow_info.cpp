#include "framework/flow_info.h"

#include <memory>

#include "framework/command_line.h"
#include "framework/framework_messages.h"
#include "framework/object_handles.h"
#include "framework/string_helpers.h"
#include "framework/typed_values.h"
#include "platform/text.h"

namespace ruxa {

namespace {

constexpr const char* kUnit = "CommandLine";

bool isGap(char c) {
    return c == ' ' || c == '\t' || c == '\0';
}

// The next word from Pos (0-based): blanks, tabs and NULs are skipped, the word runs up to the next
// one of them or '.' (and '=' when `stopAtEquals`); Pos comes back just after it.
std::string readWord(std::string_view line, size_t& pos, bool stopAtEquals) {
    while (pos < line.size() && isGap(line[pos])) ++pos;
    size_t start = pos;
    while (pos < line.size() && !isGap(line[pos]) && line[pos] != '.' && !(stopAtEquals && line[pos] == '='))
        ++pos;
    return std::string(line.substr(start, pos - start));
}

void setLoopVariable(TFlowInfo& frame, TElement* element) {
    if (auto* pointer = dynamic_cast<TPointerElement*>(frame.GetVariable())) pointer->SetElement(element);
}

} // namespace

RUXA_DEFINE_CLASS(TFlowInfo, TOwnerElement, kUnit)

void TFlowInfo::DeclareProperties(ClassBuilder& b) {
    b.Enum("Status",
           {"fi_IF_RUN", "fi_IF_SKIP", "fi_ELSE_RUN", "fi_ELSE_SKIP", "fi_FOR_Break", "fi_FOR_Continue",
            "fi_FOR_RUN", "fi_Shadow"},
           &TFlowInfo::Status);
    b.Enum("FlowType", {"fi_NULL", "fi_IF", "fi_FOR", "fi_While", "fi_Repeat"}, &TFlowInfo::FlowType);
}

TEntity* TFlowInfo::GetEntity() const {
    return dynamic_cast<TEntity*>(ObjectFromHandle(entity_));
}
void TFlowInfo::SetEntity(TEntity* entity) {
    entity_ = ObjectHandle(entity);
}
TElement* TFlowInfo::GetElement() const {
    return ObjectFromHandle(element_);
}
void TFlowInfo::SetElement(TElement* element) {
    element_ = ObjectHandle(element);
}
TTypeElement* TFlowInfo::GetVariable() const {
    return dynamic_cast<TTypeElement*>(ObjectFromHandle(variable_));
}
void TFlowInfo::SetVariable(TTypeElement* variable) {
    variable_ = ObjectHandle(variable);
}

bool TFlowInfo::IsSkipping() const {
    if (Status == fi_Shadow) return true;
    if (IsLoop()) return Status == fi_FOR_Continue;
    if (FlowType == fi_IF) return Status == fi_IF_SKIP || Status == fi_ELSE_SKIP;
    return false;
}

// ---------------------------------------------------------------------------------------------
// TCommandLine's flow control

void TCommandLine::flowError(const std::string& message) {
    ReportError(message + LineLocation(), 0);
    SetBreakWork(true);
}

void TCommandLine::popFrame(TFlowInfo* frame) {
    GetFlowInfos()->FreeElement(frame);
}

bool TCommandLine::ParseFlowLine(int32_t& index) {
    ++index;
    if (size_t comment = line_.find("//"); comment != std::string::npos) {
        if (comment == 0) return false;
        line_.erase(comment);
    }
    size_t pos = 0;
    const std::string word = readWord(line_, pos, false);
    if (word.empty() || word[0] == ';') return false;
    if (word[0] == '*') commentMode_ = !commentMode_;
    if (commentMode_) return false;

    const std::string keyword = upperAscii(word);
    TFlowInfo* prev = GetLastFlowInfo();
    const bool prevSkips = prev && prev->IsSkipping();
    const std::string_view rest = std::string_view(line_).substr(pos);

    auto push = [&](TFlowInfoType type) {
        auto* frame = new TFlowInfo;
        frame->FlowType = type;
        frame->Status = fi_Shadow;
        GetFlowInfos()->SetNextElement(frame);
        return frame;
    };

    if (keyword == "IF") {
        size_t then = upperAscii(line_).find("THEN");
        if (then == std::string::npos) {
            flowError(framework_messages::MissingThen());
            return false;
        }
        const bool holds =
            !prevSkips && EvaluateScriptCondition(then > pos ? line_.substr(pos, then - pos) : std::string());
        push(fi_IF)->Status = prevSkips ? fi_Shadow : holds ? fi_IF_RUN : fi_IF_SKIP;
    } else if (keyword == "ELSE") {
        if (!prev || prev->FlowType != fi_IF) {
            flowError(framework_messages::MissingIf());
            return false;
        }
        prev->Status = prev->Status == fi_IF_RUN    ? fi_ELSE_SKIP
                       : prev->Status == fi_IF_SKIP ? fi_ELSE_RUN
                                                    : fi_Shadow;
    } else if (keyword == "FOR") {
        if (prevSkips)
            push(fi_FOR);
        else
            openFor(line_, pos, index);
    } else if (keyword == "WHILE") {
        TFlowInfo* frame = push(fi_While);
        if (!prevSkips) {
            frame->Condition = std::string(rest);
            if (EvaluateScriptCondition(frame->Condition)) {
                frame->Status = fi_FOR_RUN;
                frame->StartLine = index;
            }
        }
    } else if (keyword == "REPEAT") {
        TFlowInfo* frame = push(fi_Repeat);
        if (!prevSkips) {
            frame->Status = fi_FOR_RUN;
            frame->StartLine = index;
        }
    } else if (keyword == "END") {
        if (!prev) {
            flowError(framework_messages::MissingBlock());
            return false;
        }
        closeFrame(prev, index);
    } else if (keyword == "UNTIL") {
        if (!prev || prev->FlowType != fi_Repeat) {
            flowError(framework_messages::MissingRepeat());
            return false;
        }
        if (prev->Status == fi_Shadow) {
            popFrame(prev);
        } else {
            prev->Status = fi_FOR_RUN;
            if (EvaluateScriptCondition(rest))
                popFrame(prev);
            else
                index = prev->StartLine;
        }
    } else if (keyword == "EXIT") {
        if (!prevSkips) SetBreakWork(true);
    } else if (keyword == "BREAK" || keyword == "CONTINUE") {
        if (!prev) {
            flowError(framework_messages::MissingLoop());
            return false;
        }
        if (!prevSkips) leaveLoop(keyword == "BREAK");
    } else {
        return !prevSkips;
    }
    return false;
}

void TCommandLine::openFor(std::string_view line, size_t pos, int32_t index) {
    auto* frame = new TFlowInfo;
    frame->FlowType = fi_FOR;
    frame->Status = fi_Shadow;
    GetFlowInfos()->SetNextElement(frame);

    const std::string name = readWord(line, pos, true);
    if (name.empty()) {
        flowError(framework_messages::MissingVariable());
        return;
    }
    const std::string direction = upperAscii(readWord(line, pos, true));
    if (direction != "IN" && direction != "OUT") {
        flowError(framework_messages::MissingDirection());
        return;
    }
    frame->Inward = direction == "IN";
    const std::string source = TrimBlanks(line.substr(pos));
    TPropertyInfo info;
    ParseOperand(source, info);
    TElement* value = info.Name.empty() ? info.Object : ObjectFromHandle(ParseIntOrZero(OperandText(info)));
    TEntity* entity = frame->Inward ? dynamic_cast<TEntity*>(value) : nullptr;
    if (frame->Inward && !entity) ReportError(framework_messages::ForNotEntity(source) + LineLocation(), 0);
    if (!frame->Inward && !value) ReportError(framework_messages::ForNotAssigned(source) + LineLocation(), 0);

    TTypeElement* variable = nullptr;
    if (FindVariable(name)) {
        variable = GetActualVar();
        if (variable->GetTyp() != TType::Pointer) {
            ReportError(framework_messages::ForRedeclared(name, variable->GetTypeAsString()) + LineLocation(),
                        0);
            return;
        }
    } else {
        variable = DeclareVariable(name, TType::Pointer, TElement::StaticClass());
    }
    frame->SetVariable(variable);
    frame->Counter = 0;
    if (frame->Inward) {
        frame->SetEntity(entity);
        if (!entity || entity->GetCount() == 0) return;
        setLoopVariable(*frame, entity->GetElement(0));
    } else {
        frame->SetElement(value);
        if (!value || value->GetOwnersCount() == 0) return;
        setLoopVariable(*frame, value->GetOwner(0));
    }
    frame->Status = fi_FOR_RUN;
    frame->StartLine = index;
}

void TCommandLine::closeFrame(TFlowInfo* frame, int32_t& index) {
    if (frame->Status == fi_Shadow || frame->FlowType == fi_IF) {
        popFrame(frame);
        return;
    }
    switch (frame->FlowType) {
    case fi_FOR: {
        frame->Status = fi_FOR_RUN;
        ++frame->Counter;
        TElement* next = nullptr;
        if (frame->Inward) {
            // The entity's last index is read again, so elements added in the loop are visited too.
            TEntity* entity = frame->GetEntity();
            if (entity && frame->Counter <= entity->GetLastIndex()) next = entity->GetElement(frame->Counter);
        } else {
            TElement* element = frame->GetElement();
            if (element && frame->Counter < element->GetOwnersCount())
                next = element->GetOwner(frame->Counter);
        }
        if (!next) {
            popFrame(frame);
            return;
        }
        setLoopVariable(*frame, next);
        index = frame->StartLine;
        break;
    }
    case fi_While:
        frame->Status = fi_FOR_RUN;
        if (EvaluateScriptCondition(frame->Condition))
            index = frame->StartLine;
        else
            popFrame(frame);
        break;
    default: // REPEAT closes with UNTIL
        break;
    }
}

// BREAK and CONTINUE: the frames inside the innermost loop are shadowed; the loop itself is
// shadowed (BREAK) or skips the rest of its body (CONTINUE).
void TCommandLine::leaveLoop(bool isBreak) {
    TOwnerEntity* frames = GetFlowInfos();
    int loop = frames->GetLastIndex();
    while (loop >= 0) {
        auto* f = dynamic_cast<TFlowInfo*>(frames->GetElement(loop));
        if (f && f->IsLoop()) break;
        --loop;
    }
    if (loop < 0) {
        flowError(framework_messages::MissingLoop());
        return;
    }
    for (int k = frames->GetLastIndex(); k > loop; --k)
        if (auto* f = dynamic_cast<TFlowInfo*>(frames->GetElement(k))) f->Status = fi_Shadow;
    static_cast<TFlowInfo*>(frames->GetElement(loop))->Status = isBreak ? fi_Shadow : fi_FOR_Continue;
}

} // namespace ruxa
