#pragma once

#include "app/ports/AXTextField.h"

#include <memory>
#include <utility>

namespace ww::test {

// A field that passes every call on to another one and holds it. Alone, it is an object's text as
// the accessibility bus hands it out: a proxy of its own for each asking, held by the caller alone.
// A test's wrapper overrides the calls it watches.
class ForwardingTextField : public AXTextField {
public:
    explicit ForwardingTextField(std::shared_ptr<AXTextField> field) : field_(std::move(field)) {}

    ElementIdentity identity() const override { return field_->identity(); }
    std::optional<QString> selectedText() const override { return field_->selectedText(); }
    std::optional<QString> value() const override { return field_->value(); }
    std::optional<TextRange> selectedTextRange() const override { return field_->selectedTextRange(); }
    std::optional<QRectF> bounds(TextRange range) const override { return field_->bounds(range); }
    WebContentState webContentState() const override { return field_->webContentState(); }
    std::optional<bool> isSelectedTextSettable() const override { return field_->isSelectedTextSettable(); }
    EditStatus deleteText(TextRange range) override { return field_->deleteText(range); }
    EditStatus insertText(qsizetype location, const QString &text) override { return field_->insertText(location, text); }
    EditStatus setValue(const QString &text) override { return field_->setValue(text); }
    bool setSelectedTextRange(TextRange range) override { return field_->setSelectedTextRange(range); }
    std::vector<EmbeddedObject> embeddedObjects(TextRange range) const override { return field_->embeddedObjects(range); }
    bool askAgain() override { return field_->askAgain(); }
    QCoro::Task<bool> whenAnswering(std::chrono::milliseconds within, CancellationToken cancel) override
    {
        // Held by the frame: the wrapper may go while the wait is out.
        const std::shared_ptr<AXTextField> field = field_;
        const bool answering = co_await field->whenAnswering(within, std::move(cancel));
        co_return answering;
    }

private:
    std::shared_ptr<AXTextField> field_;
};

} // namespace ww::test
