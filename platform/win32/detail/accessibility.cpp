// An accessible object that is the system's own for a control in all but its name: every call
// goes to the system's object, except the question for the control's name. For the program's own
// multi-line box, which the system's object takes for a plain window, the role, the value (its
// text) and the read-only state are the object's own too, as the system's edit control has them.
//
// The accessibility library, COM and the automation library that the object needs are loaded
// when the first request for an object comes, not at start: most runs never meet a screen
// reader, and the three libraries would otherwise cost every start its time and memory.
#include "platform/win32/detail/accessibility.h"

#include "platform/win32/detail/history_view.h"

#include <objbase.h>
#include <oleacc.h>

namespace platform::detail {

namespace {

// A function of a system library, or nullptr. Only the system's own folder is searched: the
// program's folder, which is also the current directory, could hold a library of the same name.
template <typename Function> Function* SystemFunction(const wchar_t* library, const char* name)
{
    const HMODULE module = ::LoadLibraryExW(library, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!module)
        return nullptr;
    // Through the function type that matches every other, as GetProcAddress's result must be.
    return reinterpret_cast<Function*>(
        reinterpret_cast<void (*)()>(::GetProcAddress(module, name)));
}

struct AccessibilityFunctions
{
    decltype(::CreateStdAccessibleObject)* createStandardObject = nullptr;
    decltype(::LresultFromObject)* resultFromObject = nullptr;
    decltype(::SysAllocString)* allocateString = nullptr;
    bool complete = false;
};

// The objects handed out are marshalled through COM, which the thread gets on the same occasion.
AccessibilityFunctions LoadFunctions()
{
    AccessibilityFunctions functions;
    functions.createStandardObject = SystemFunction<decltype(::CreateStdAccessibleObject)>(
        L"oleacc.dll", "CreateStdAccessibleObject");
    functions.resultFromObject
        = SystemFunction<decltype(::LresultFromObject)>(L"oleacc.dll", "LresultFromObject");
    functions.allocateString
        = SystemFunction<decltype(::SysAllocString)>(L"oleaut32.dll", "SysAllocString");
    const auto initialise
        = SystemFunction<decltype(::CoInitializeEx)>(L"ole32.dll", "CoInitializeEx");
    functions.complete = functions.createStandardObject && functions.resultFromObject
        && functions.allocateString && initialise;
    if (functions.complete)
        initialise(nullptr, COINIT_APARTMENTTHREADED);
    return functions;
}

// The functions, loaded on the first call; nullptr when the system lacks any of them.
const AccessibilityFunctions* Functions()
{
    static const AccessibilityFunctions functions = LoadFunctions();
    return functions.complete ? &functions : nullptr;
}

// The interface's identifier as the compiler knows it. mingw-w64's oleacc import library names
// IID_IAccessible as a function of the DLL, so the symbol would read the bytes of a jump instead
// of the identifier, and every question for the interface would fail.
const IID kAccessibleId = __uuidof(IAccessible);

class NamedAccessible final : public IAccessible
{
public:
    NamedAccessible(IAccessible* inner, HWND hwnd, std::wstring name)
        : m_inner(inner)
        , m_hwnd(hwnd)
        , m_name(std::move(name))
        , m_textBox(IsHistoryView(hwnd))
    {
    }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (id == IID_IUnknown || id == IID_IDispatch || id == kAccessibleId) {
            *object = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ::InterlockedIncrement(&m_references); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG references = ::InterlockedDecrement(&m_references);
        if (references == 0)
            delete this;
        return references;
    }

    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override
    {
        return m_inner->GetTypeInfoCount(count);
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override
    {
        return m_inner->GetTypeInfo(index, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(
        REFIID id, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override
    {
        return m_inner->GetIDsOfNames(id, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID id, LCID locale, WORD flags,
        DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception, UINT* argument) override
    {
        return m_inner->Invoke(member, id, locale, flags, parameters, result, exception, argument);
    }

    // IAccessible: the name is ours, the rest the system's.
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override
    {
        if (!IsSelf(child) || (m_name.empty() && !m_textBox))
            return m_inner->get_accName(child, name);
        if (!name)
            return E_POINTER;
        // A text box's text is its value: the standard object would give it as the name too.
        if (m_name.empty()) {
            *name = nullptr;
            return S_FALSE;
        }
        *name = Functions()->allocateString(m_name.c_str());
        return *name ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override
    {
        return m_inner->get_accParent(parent);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override
    {
        return m_inner->get_accChildCount(count);
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** result) override
    {
        return m_inner->get_accChild(child, result);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override
    {
        if (!m_textBox || !IsSelf(child))
            return m_inner->get_accValue(child, value);
        if (!value)
            return E_POINTER;
        const auto length = static_cast<std::size_t>(::GetWindowTextLengthW(m_hwnd));
        std::wstring text(length + 1, L'\0');
        text.resize(static_cast<std::size_t>(
            ::GetWindowTextW(m_hwnd, text.data(), static_cast<int>(text.size()))));
        *value = Functions()->allocateString(text.c_str());
        return *value ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override
    {
        return m_inner->get_accDescription(child, description);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override
    {
        if (!m_textBox || !IsSelf(child))
            return m_inner->get_accRole(child, role);
        if (!role)
            return E_POINTER;
        role->vt = VT_I4;
        role->lVal = ROLE_SYSTEM_TEXT;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override
    {
        const HRESULT result = m_inner->get_accState(child, state);
        if (m_textBox && IsSelf(child) && result == S_OK && state && state->vt == VT_I4
            && (::GetWindowLongW(m_hwnd, GWL_STYLE) & ES_READONLY))
            state->lVal |= STATE_SYSTEM_READONLY;
        return result;
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override
    {
        return m_inner->get_accHelp(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override
    {
        return m_inner->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override
    {
        return m_inner->get_accKeyboardShortcut(child, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override
    {
        return m_inner->get_accFocus(child);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override
    {
        return m_inner->get_accSelection(children);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override
    {
        return m_inner->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override
    {
        return m_inner->accSelect(flags, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(
        long* left, long* top, long* width, long* height, VARIANT child) override
    {
        return m_inner->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override
    {
        return m_inner->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override
    {
        return m_inner->accHitTest(x, y, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override
    {
        return m_inner->accDoDefaultAction(child);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override
    {
        return m_inner->put_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override
    {
        return m_inner->put_accValue(child, value);
    }

private:
    ~NamedAccessible() { m_inner->Release(); }

    static bool IsSelf(const VARIANT& child)
    {
        return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
    }

    LONG m_references = 1;
    IAccessible* m_inner;
    HWND m_hwnd;
    std::wstring m_name;
    bool m_textBox;
};

} // namespace

LRESULT AccessibleObjectWithName(HWND hwnd, const std::wstring& name, WPARAM wParam, LPARAM lParam)
{
    if (static_cast<LONG>(lParam) != static_cast<LONG>(OBJID_CLIENT))
        return 0;
    const AccessibilityFunctions* functions = Functions();
    if (!functions)
        return 0;
    IAccessible* inner = nullptr;
    if (FAILED(functions->createStandardObject(
            hwnd, OBJID_CLIENT, kAccessibleId, reinterpret_cast<void**>(&inner)))
        || !inner)
        return 0;
    auto* named = new NamedAccessible(inner, hwnd, name);
    const LRESULT result = functions->resultFromObject(kAccessibleId, wParam, named);
    named->Release();
    return result < 0 ? 0 : result;
}

} // namespace platform::detail
