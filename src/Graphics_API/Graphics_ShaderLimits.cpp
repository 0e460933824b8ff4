// A stage's SPIR-V against shader model 3's registers and instruction slots (see
// Graphics_ShaderLimits.h).
#include "Graphics_API/Graphics_ShaderLimits.h"

#include "Graphics_API/Graphics_SpirvModule.h"

#include <algorithm>
#include <set>
#include <unordered_map>

namespace {

// Register counts saturate here, far past any limit.
constexpr uint64_t kMost = uint64_t{1} << 62;

// Saturates instead of wrapping. The counts passed in are at most 2^62 already, so a + b stays
// within 2^63 and fits in 64 bits before the minimum is taken.
uint64_t Sum(uint64_t a, uint64_t b)
{
    return std::min(kMost, a + b);
}

uint64_t Product(uint64_t a, uint64_t b)
{
    // The division tests for overflow before anything is multiplied: when a exceeds kMost / b the
    // product would pass kMost, so kMost is returned. Testing b != 0 first avoids dividing by
    // zero, and a zero on either side gives 0.
    return b != 0 && a > kMost / b ? kMost : std::min(kMost, a * b);
}

// 1000000 as "1,000,000".
std::string Grouped(uint64_t value)
{
    std::string digits = std::to_string(value);
    // Commas go in from the right, so the positions still to come do not shift. For "1234567" at
    // is 4 ("1234,567"), then 1 ("1,234,567"), then -2, which ends the loop; the signed type is
    // what lets it fall below zero. Three digits or fewer get no comma.
    for (int64_t at = static_cast<int64_t>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<size_t>(at), ",");
    return digits;
}

// Instructions that take no slot of their own: the program's structure and moves of values the
// model's registers hold anyway (OpNop, OpUndef, OpLine, the function's frame and calls, variables,
// loads, stores and access chains, shuffles and composites, OpCopyObject, OpSampledImage, OpPhi,
// merges, labels, branches, returns and OpNoLine).
bool TakesNoSlot(uint32_t opcode)
{
    static const std::set<uint32_t> kFree = {
        0,   1,   8,   54,  55,  56,  57,  59,  61,  62,  63,  65,  66,  67,  79,
        80,  81,  82,  83,  86,  245, 246, 247, 248, 249, 253, 254, 255, 317};
    return kFree.count(opcode) != 0;
}

// The defaults double as the answer for an id with no recorded type: one register, one component,
// no members. Read fills entries by position, so the order of the fields matters.
struct TypeInfo {
    uint32_t opcode = 0;
    uint64_t registers = 1;  // as the model counts them: each array element, matrix column a register
    uint64_t length = 0;     // of an array
    uint32_t element = 0;    // of an array or a vector: its element type
    bool sampler = false;    // a sampler or an array of them
    std::vector<uint32_t> members;
    std::string name;
    uint64_t components = 1;  // of a scalar, vector or matrix
    bool holdsArray = false;  // an array, or a structure with one among its members at any depth
};

// Tallies a stage in one pass over its instructions (Read), then compares the tallies with the
// limits. Every pointer is traced back to the variable it came from, which tells which uniform
// members are used and which arrays are written. An instance serves one Check: Read adds to the
// slot count and the sampler list, so a second pass would count them twice.
class CStageResources {
public:
    CStageResources(ShaderStage stage, const std::vector<uint32_t>& words) : m_stage(stage), m_module(words) {}

    bool Check(std::string& errors)
    {
        if (!m_module.Valid())
            return true;  // the next step reports what does not read
        Read();
        // The checks stop at the first failure, so errors describes one limit only, in this order
        // of precedence.
        return CheckTemporaries(errors) && CheckConstants(errors) && CheckSamplers(errors) && CheckSlots(errors);
    }

private:
    // A variable of function or private storage that is, or holds, an array. Its written flag
    // decides whether its registers count as temporaries or as constants, never both.
    struct Array {
        uint32_t type = 0;
        bool local = false;     // in a function, not a static global
        bool written = false;   // written with values the code makes, not only a constant
    };

    // One forward pass is enough because SPIR-V declares types, constants and global variables
    // before the functions that use them, so each lookup finds its entry already made. Operand 0
    // is the word after the opcode: the result id for a type, but the result type for a constant,
    // variable or access chain, whose own id is operand 1.
    void Read()
    {
        bool inFunction = false;
        for (const SpirvInstruction& i : m_module.Instructions()) {
            const auto op = [this, &i](uint32_t n) { return m_module.Operand(i, n); };
            switch (i.opcode) {
            case kSpvOpTypeBool:
                m_types[op(0)] = {i.opcode, 1, 0, 0, false, {}, "bool"};
                break;
            case kSpvOpTypeInt:
                m_types[op(0)] = {i.opcode, 1, 0, 0, false, {}, op(2) != 0 ? "int" : "uint"};
                break;
            case kSpvOpTypeFloat:
                m_types[op(0)] = {i.opcode, 1, 0, 0, false, {}, op(1) == 16 ? "half" : "float"};
                break;
            case kSpvOpTypeVector:
                m_types[op(0)] = {i.opcode, 1, 0, op(1), false, {}, Type(op(1)).name + std::to_string(op(2)), op(2)};
                break;
            case kSpvOpTypeMatrix: {
                // HLSL's floatRxC is R SPIR-V columns of C components; the model keeps each of its
                // columns in a register.
                const TypeInfo& column = Type(op(1));
                // The smaller dimension is the register count. A float4x3 arrives as 4 columns of
                // 3 components: 3 registers, 12 components, and the name "float4x3".
                m_types[op(0)] = {i.opcode,
                                  std::min<uint64_t>(op(2), column.components),
                                  0,
                                  0,
                                  false,
                                  {},
                                  Type(column.element).name + std::to_string(op(2)) + "x" +
                                      std::to_string(column.components),
                                  Product(op(2), column.components)};
                break;
            }
            case kSpvOpTypeImage:
            case kSpvOpTypeSampledImage:
                m_types[op(0)] = {i.opcode, 1, 0, 0, true, {}, "sampler"};
                break;
            case kSpvOpTypeArray: {
                const TypeInfo& element = Type(op(1));
                // The length operand is the id of a constant, not a number. A length whose
                // constant was not recorded counts as 1, and a specialisation constant counts with
                // its default value.
                const uint64_t length = m_constants.count(op(2)) != 0 ? m_constants[op(2)] : 1;
                // Registers multiply through nested arrays: for float4 a[500][2000] the inner type
                // has 2,000 and the outer one 1,000,000. The sampler flag and the element's name
                // pass up through each level, so an array of samplers is still known as a sampler.
                m_types[op(0)] = {i.opcode, Product(element.registers, length), length, op(1), element.sampler, {},
                                  element.name};
                m_types[op(0)].holdsArray = true;
                break;
            }
            case kSpvOpTypeStruct: {
                // Starts at 0 registers rather than the default 1, since the members supply the
                // sum.
                TypeInfo info{i.opcode, 0, 0, 0, false, {}, m_module.Name(op(0))};
                // The word count includes the opcode's own word, hence m + 1: a structure of two
                // members has a count of 4, and m takes 1 and 2.
                for (uint32_t m = 1; m + 1 < i.count; ++m) {
                    info.members.push_back(op(m));
                    info.registers = Sum(info.registers, Type(op(m)).registers);
                    info.holdsArray = info.holdsArray || Type(op(m)).holdsArray;
                }
                m_types[op(0)] = info;
                break;
            }
            case kSpvOpTypePointer:
                m_pointees[op(0)] = op(2);
                break;
            case kSpvOpConstant:
            case kSpvOpSpecConstant:
                // Keeps the first literal word, which is used later as an array length or a member
                // index.
                m_constants[op(1)] = op(2);
                m_constantIds.insert(op(1));
                break;
            case kSpvOpConstantComposite:
            case kSpvOpConstantNull:
                m_constantIds.insert(op(1));
                break;
            case kSpvOpVariable:
                Variable(op(0), op(1), op(2));
                break;
            case kSpvOpAccessChain:
            case kSpvOpInBoundsAccessChain:
            case kSpvOpPtrAccessChain:
                Chain(op(1), op(2), op(3));
                break;
            case kSpvOpStore:
                Stored(op(0), m_constantIds.count(op(1)) != 0);
                break;
            case kSpvOpCopyMemory:
                // Copied memory counts as computed values, even when the source is constant data.
                Stored(op(0), false);
                break;
            case kSpvOpLoad:
                // Loading the block itself reads all its members at once, so no single member can
                // be picked out.
                if (op(2) == m_block)
                    m_wholeBlock = true;
                break;
            case kSpvOpFunctionCall:
                // Arguments start at operand 3, after the result type, result id and function. The
                // callee stores through its parameters, which have no entry in m_roots, so an
                // array passed by pointer is taken as written here, at the call. Arguments that
                // are not pointers to known variables are ignored by Stored.
                for (uint32_t a = 3; a + 1 < i.count; ++a)
                    Stored(op(a), false);
                break;
            case kSpvOpDecorate:
                if (op(1) == kSpvDecorationBinding)
                    m_bindings[op(0)] = op(2);
                break;
            case kSpvOpFunction:
                inFunction = true;
                break;
            case kSpvOpFunctionEnd:
                inFunction = false;
                break;
            default:
                break;
            }
            // Only instructions inside functions count, so types, constants and globals add
            // nothing. A function's body is counted once, however many calls reach it or times a
            // loop repeats it.
            if (inFunction && !TakesNoSlot(i.opcode))
                m_slots = Sum(m_slots, Slots(i));
        }
    }

    const TypeInfo& Type(uint32_t id)
    {
        static const TypeInfo kUnknown{};
        const auto found = m_types.find(id);
        return found != m_types.end() ? found->second : kUnknown;
    }

    // A matrix product takes a slot (a dot product) for each component of its result.
    uint64_t Slots(const SpirvInstruction& i)
    {
        constexpr uint32_t kVectorTimesMatrix = 144, kMatrixTimesVector = 145, kMatrixTimesMatrix = 146;
        // Operand 0 is the result type: a float4 times a float4x4 takes 4 slots, and the product
        // of two float4x4 matrices takes 16.
        if (i.opcode == kVectorTimesMatrix || i.opcode == kMatrixTimesVector || i.opcode == kMatrixTimesMatrix)
            return std::max<uint64_t>(1, Type(m_module.Operand(i, 0)).components);
        return 1;
    }

    // An initialiser is a constant: it leaves an array constant data.
    void Variable(uint32_t pointer, uint32_t id, uint32_t storage)
    {
        const uint32_t type = m_pointees[pointer];
        const TypeInfo& info = Type(type);
        // The first uniform structure becomes the block whose members are counted; m_block being 0
        // means none has been met yet.
        if (storage == kSpvStorageUniform && m_block == 0 && info.opcode == kSpvOpTypeStruct) {
            m_block = id;
            m_blockType = type;
        } else if (storage == kSpvStorageUniformConstant && info.sampler) {
            m_samplers.push_back(id);
            m_samplerTypes[id] = type;
        } else if ((storage == kSpvStoragePrivate || storage == kSpvStorageFunction) && info.holdsArray) {
            m_arrays[id] = {type, storage == kSpvStorageFunction, false};
        }
        // A variable is its own root. Stored relies on this to tell a store to the whole variable
        // from one to a part of it.
        m_roots[id] = id;
    }

    void Chain(uint32_t id, uint32_t base, uint32_t firstIndex)
    {
        const auto root = m_roots.find(base);
        if (root == m_roots.end())
            return;
        // A chain built on another chain inherits the same root, so a store through nested
        // indexing still reaches its array.
        m_roots[id] = root->second;
        // Only a chain starting at the block itself names a member. With a constant first index of
        // 2, member 2 is marked as used; a further chain from that result has another base and
        // marks nothing more.
        if (base == m_block && m_constants.count(firstIndex) != 0)
            m_usedMembers.insert(m_constants[firstIndex]);
        else if (base == m_block)
            m_wholeBlock = true;
    }

    // A store into `pointer`: a constant stored whole keeps an array constant data.
    void Stored(uint32_t pointer, bool constant)
    {
        const auto root = m_roots.find(pointer);
        if (root == m_roots.end())
            return;
        const auto array = m_arrays.find(root->second);
        // A constant stored through a chain, as in a[1] = 0, does mark the array: its pointer is
        // not the root, and the element changes while the code runs.
        if (array != m_arrays.end() && !(constant && pointer == root->second))
            array->second.written = true;
    }

    // An array's lengths as it is declared, outermost first, and its element ("500 by 2,000 float4").
    std::string Dimensions(const TypeInfo& array)
    {
        std::string text = Grouped(array.length);
        const TypeInfo* element = &Type(array.element);
        // Bounded, for a module whose array names itself as its element.
        for (int depth = 0; element->opcode == kSpvOpTypeArray && depth < 32;
             element = &Type(element->element), ++depth)
            text += " by " + Grouped(element->length);
        return text + " " + element->name;
    }

    std::string StageName() const { return m_stage == kShaderVertex ? "vertex" : "fragment"; }
    const ShaderModelLimits& Limits() const { return kShaderModel3[m_stage == kShaderVertex ? 0 : 1]; }

    // Arrays the code writes live in temporary registers: the model has no other writable memory.
    bool CheckTemporaries(std::string& errors)
    {
        uint64_t total = 0;
        const Array* largest = nullptr;
        for (const auto& [id, array] : m_arrays) {
            if (!array.written)
                continue;
            total = Sum(total, Type(array.type).registers);
            // Type's results can be compared and kept by reference, as map entries do not move
            // when others are added.
            if (largest == nullptr || Type(array.type).registers > Type(largest->type).registers)
                largest = &array;
        }
        const uint64_t limit = static_cast<uint64_t>(Limits().temporaries);
        if (total <= limit)
            return true;
        // Here largest is set: a total above the limit means at least one written array was found.
        const TypeInfo& type = Type(largest->type);
        const std::string what =
            type.opcode == kSpvOpTypeArray
                ? std::string(largest->local ? "an array" : "a static array") + " of " + Dimensions(type)
                : std::string(largest->local ? "a structure" : "a static structure") + " holding arrays";
        // Names the one variable that is too large by itself; otherwise the total is reported.
        // Against a limit of 32, for example, two arrays of 20 registers each fit alone but need
        // 40 together.
        if (Type(largest->type).registers > limit)
            errors = StageName() + ": " + what + " needs more than the " + std::to_string(limit) +
                     " temporary registers of shader model 3";
        else
            errors = StageName() + ": arrays of " + Grouped(total) + " registers in all need more than the " +
                     std::to_string(limit) + " temporary registers of shader model 3";
        return false;
    }

    // The globals the code reads and the arrays it only reads take constant registers.
    bool CheckConstants(std::string& errors)
    {
        uint64_t total = 0;
        const TypeInfo& block = Type(m_blockType);
        // A used member counts in full, so reading one element of a 100-register array adds all
        // 100. Without a uniform block the type is the unknown one, which has no members, and the
        // loop adds nothing.
        for (size_t m = 0; m < block.members.size(); ++m)
            if (m_wholeBlock || m_usedMembers.count(static_cast<uint32_t>(m)) != 0)
                total = Sum(total, Type(block.members[m]).registers);
        // The arrays CheckTemporaries passed over, so every recorded array is counted in exactly
        // one of the two checks.
        for (const auto& [id, array] : m_arrays)
            if (!array.written)
                total = Sum(total, Type(array.type).registers);
        const uint64_t limit = static_cast<uint64_t>(Limits().constants);
        if (total <= limit)
            return true;
        errors = StageName() + ": the globals and constant arrays need " + Grouped(total) + " registers, more than the " +
                 std::to_string(limit) + " constant registers of shader model 3";
        return false;
    }

    bool CheckSamplers(std::string& errors)
    {
        const uint64_t limit = static_cast<uint64_t>(Limits().samplers);
        for (uint32_t sampler : m_samplers) {
            const uint64_t first = m_bindings.count(sampler) != 0 ? m_bindings[sampler] : 0;
            // An array takes consecutive registers: 4 samplers bound at 3 occupy s3 to s6, so last
            // is 6. The limit is a count, so the highest register allowed is one below it.
            const uint64_t last = Sum(first, Type(m_samplerTypes[sampler]).registers) - 1;
            if (last < limit)
                continue;
            errors = StageName() + ": sampler '" + m_module.Name(sampler) + "' at register s" + std::to_string(last) +
                     " needs more than the " + std::to_string(limit) + " sampler registers of shader model 3";
            return false;
        }
        return true;
    }

    bool CheckSlots(std::string& errors)
    {
        const uint64_t limit = static_cast<uint64_t>(Limits().slots);
        if (m_slots <= limit)
            return true;
        errors = StageName() + ": " + Grouped(m_slots) + " instructions at least need more than the " + Grouped(limit) +
                 " instruction slots of shader model 3";
        return false;
    }

    ShaderStage m_stage;
    CSpirvModule m_module;
    std::unordered_map<uint32_t, TypeInfo> m_types;
    // Pointer type id to the id of the type it points to.
    std::unordered_map<uint32_t, uint32_t> m_pointees;
    std::unordered_map<uint32_t, uint64_t> m_constants;
    // Ids whose store counts as constant data. Composites and nulls are here too, though they have
    // no single value to put in m_constants.
    std::set<uint32_t> m_constantIds;
    std::unordered_map<uint32_t, uint32_t> m_roots;  // a pointer's variable
    std::unordered_map<uint32_t, Array> m_arrays;
    // Filled for any decorated id, but looked up only for samplers.
    std::unordered_map<uint32_t, uint32_t> m_bindings;
    std::vector<uint32_t> m_samplers;
    std::unordered_map<uint32_t, uint32_t> m_samplerTypes;
    // Zero stands for no block, as SPIR-V ids start at 1.
    uint32_t m_block = 0, m_blockType = 0;
    std::set<uint32_t> m_usedMembers;
    // Once set, every member counts and m_usedMembers no longer matters.
    bool m_wholeBlock = false;
    uint64_t m_slots = 0;
};

}  // namespace

// True also for words that do not form a valid module. On success errors is left as it was, so a
// caller should go by the result, not by the text.
bool Graphics_ShaderWithinLimits(ShaderStage stage, const std::vector<uint32_t>& words, std::string& errors)
{
    return CStageResources(stage, words).Check(errors);
}

// Complements the register check, which counts only the members the code uses: this one takes the
// size of the block with its unread globals. A block of exactly kShaderBlockBytes still passes.
bool Graphics_ShaderBlockWithinLimits(ShaderStage stage, int64_t blockBytes, std::string& errors)
{
    if (blockBytes <= kShaderBlockBytes)
        return true;
    errors = std::string(stage == kShaderVertex ? "vertex" : "fragment") + ": the globals take " +
             (blockBytes >= kShaderBytesUnbounded ? "more than " : "") + Grouped(static_cast<uint64_t>(blockBytes)) +
             " bytes, the unread ones too, more than the " + Grouped(kShaderBlockBytes) +
             " bytes of a uniform block";
    return false;
}
