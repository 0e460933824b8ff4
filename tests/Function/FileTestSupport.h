// The fixture of the File family's JSON, HTTP and secure-map tests: the builtin-family fixture
// with the HTTP and JSON groups registered and a save folder and game folder of the test's own.
#pragma once

#include <string>
#include <vector>

#include "Function/BuiltinFamilyTestSupport.h"
#include "Function/Function_File.h"
#include "LoadSave/LoadSaveTestAreas.h"

class FileFamilyTest : public BuiltinFamilyTest {
protected:
    void SetUp() override
    {
        BuiltinFamilyTest::SetUp();
        int32_t id = -1;
        if (!Code_Function_Find("http_get", &id))
            File_RegisterHttpFunctions();
        if (!Code_Function_Find("json_decode", &id))
            File_RegisterJsonFunctions();
    }

    // json_encode of a map id.
    static std::string Encode(double map)
    {
        ScriptValue result = Call("json_encode", {Num(map)});
        std::string text = result.Kind() == VALUE_STRING && result.text != nullptr ? result.text : "";
        ScriptValue::Free(&result);
        return text;
    }
    // json_decode of an argument, then json_encode of the map it made ("-1" when it made none).
    static std::string DecodeEncoded(ScriptValue argument)
    {
        const double map = Real("json_decode", {argument});
        return map < 0 ? "-1" : Encode(map);
    }

    CLoadSaveTestAreas m_areas;
};
