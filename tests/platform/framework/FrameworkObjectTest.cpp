// Run-time classes (creation by name, kinds, the per-module class lists) and the
// framework's exceptions.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "framework/ArchiveException.h"
#include "framework/Exception.h"
#include "framework/FileException.h"
#include "framework/MemoryException.h"
#include "framework/ModuleChain.h"
#include "framework/NotSupportedException.h"
#include "framework/Object.h"
#include "framework/ResourceException.h"
#include "framework/StringList.h"
#include "framework/UserException.h"

// Builds a small class tree with three levels of run-time support (dynamic, creatable,
// serializable) and checks lookup by name, creation, kind tests and the per-module lists against
// it. The IMPLEMENT macros register these classes during static initialisation, so the tests find
// them without any setup. The other half throws the framework's exceptions, which travel as
// pointers: a plain catch block has to call Delete itself, while the CATCH macros do it unless the
// exception is rethrown.
class CFwShape : public CObject {
  DECLARE_DYNAMIC(CFwShape)
};
IMPLEMENT_DYNAMIC(CFwShape, CObject)

class CFwCircle : public CFwShape {
  DECLARE_DYNCREATE(CFwCircle)
 public:
  int m_nRadius = 7;
};
IMPLEMENT_DYNCREATE(CFwCircle, CFwShape)

class CFwSquare : public CFwShape {
  DECLARE_SERIAL(CFwSquare)
};
// The schema number 1 is what makes this class serializable; the creatable class above carries
// 0xFFFF instead.
IMPLEMENT_SERIAL(CFwSquare, CFwShape, 1)

// Counts its deletions, to see who frees an exception.
class CFwCountedException : public CException {
 public:
  // The counter belongs to the test and must outlive the exception, because the destructor writes
  // through this pointer.
  explicit CFwCountedException(int* pDeleted) : m_pDeleted(pDeleted) {}
  ~CFwCountedException() override { ++*m_pDeleted; }
  int* m_pDeleted;
};

namespace {

TEST(FrameworkObjectTest, ClassesAreCreatedByName) {
  CRuntimeClass* pClass = CRuntimeClass::FromName("CFwCircle");
  ASSERT_EQ(pClass, RUNTIME_CLASS(CFwCircle));
  EXPECT_STREQ(pClass->m_lpszClassName, "CFwCircle");
  EXPECT_EQ(pClass->m_nObjectSize, static_cast<int>(sizeof(CFwCircle)));
  EXPECT_EQ(pClass->m_pBaseClass, RUNTIME_CLASS(CFwShape));
  EXPECT_EQ(pClass->m_wSchema, 0xFFFFu);

  // The object comes from the heap through the class's create function, and the caller deletes it.
  CObject* pOb = pClass->CreateObject();
  ASSERT_NE(pOb, nullptr);
  EXPECT_EQ(pOb->GetRuntimeClass(), RUNTIME_CLASS(CFwCircle));
  EXPECT_EQ(static_cast<CFwCircle*>(pOb)->m_nRadius, 7);
  delete pOb;

  pOb = CRuntimeClass::CreateObject("CFwSquare");
  ASSERT_NE(pOb, nullptr);
  EXPECT_TRUE(pOb->IsSerializable());
  delete pOb;

  // Framework classes are found the same way, from another module's list.
  EXPECT_EQ(CRuntimeClass::FromName("CStringList"), RUNTIME_CLASS(CStringList));
  // Unknown and null names both give a null result, so callers have to check before using the
  // class.
  EXPECT_EQ(CRuntimeClass::FromName("CFwNoSuchClass"), nullptr);
  EXPECT_EQ(CRuntimeClass::FromName(nullptr), nullptr);
  // Dynamic classes are known but cannot be made.
  EXPECT_EQ(RUNTIME_CLASS(CFwShape)->CreateObject(), nullptr);
  EXPECT_EQ(CRuntimeClass::CreateObject("CFwShape"), nullptr);
}

TEST(FrameworkObjectTest, KindsFollowTheBaseClasses) {
  CFwCircle circle;
  CFwSquare square;
  EXPECT_TRUE(circle.IsKindOf(RUNTIME_CLASS(CFwCircle)));
  EXPECT_TRUE(circle.IsKindOf(RUNTIME_CLASS(CFwShape)));
  EXPECT_TRUE(circle.IsKindOf(RUNTIME_CLASS(CObject)));
  EXPECT_FALSE(circle.IsKindOf(RUNTIME_CLASS(CFwSquare)));
  // Being creatable by name isn't enough: CFwCircle has schema 0xFFFF, so it can be made but not
  // serialized.
  EXPECT_FALSE(circle.IsSerializable());
  EXPECT_TRUE(RUNTIME_CLASS(CFwSquare)->IsDerivedFrom(RUNTIME_CLASS(CFwShape)));
  EXPECT_FALSE(RUNTIME_CLASS(CFwShape)->IsDerivedFrom(RUNTIME_CLASS(CFwSquare)));

  CObject* pOb = &circle;
  EXPECT_EQ(DYNAMIC_DOWNCAST(CFwCircle, pOb), &circle);
  EXPECT_EQ(DYNAMIC_DOWNCAST(CFwShape, pOb), &circle);
  // The cast goes by the class of the object, not by the pointer's type, so a sibling class gives
  // null. A null pointer passes through as null.
  EXPECT_EQ(DYNAMIC_DOWNCAST(CFwSquare, pOb), nullptr);
  EXPECT_EQ(DYNAMIC_DOWNCAST(CFwSquare, static_cast<CObject*>(nullptr)), nullptr);
  EXPECT_EQ(STATIC_DOWNCAST(CFwCircle, pOb)->m_nRadius, 7);
}

TEST(FrameworkObjectTest, EachModuleListsItsOwnClasses) {
  HMODULE hProgram = AfxModuleOfClass(RUNTIME_CLASS(CFwShape));
  HMODULE hPlatform = AfxModuleOfClass(RUNTIME_CLASS(CObject));
  // The test classes are linked into the executable, whose handle is what a null module name
  // returns. The framework's classes must report a different module.
  EXPECT_EQ(hProgram, GetModuleHandleA(nullptr));
  EXPECT_NE(hPlatform, nullptr);
  EXPECT_NE(hPlatform, hProgram);
  EXPECT_EQ(AfxModuleOfClass(RUNTIME_CLASS(CStringList)), hPlatform);
}

TEST(FrameworkObjectTest, ClassLeavesTheChainWithItsRegistration) {
  // Filled in by hand as the macros would do it: name, object size, schema, no create function,
  // base class and an empty link to the next class.
  static CRuntimeClass classCFwTransient = {"CFwTransient",         8,      0xFFFF, nullptr,
                                            RUNTIME_CLASS(CObject), nullptr};
  {
    // Registration lasts as long as this object does: the class can be found inside the block and
    // is gone after it.
    AFX_CLASSINIT init(&classCFwTransient);
    EXPECT_EQ(CRuntimeClass::FromName("CFwTransient"), &classCFwTransient);
    EXPECT_EQ(CRuntimeClass::FromName("CFwCircle"), RUNTIME_CLASS(CFwCircle));
  }
  EXPECT_EQ(CRuntimeClass::FromName("CFwTransient"), nullptr);
  // The rest of the module's list is intact.
  EXPECT_EQ(CRuntimeClass::FromName("CFwCircle"), RUNTIME_CLASS(CFwCircle));
  EXPECT_EQ(CRuntimeClass::FromName("CFwSquare"), RUNTIME_CLASS(CFwSquare));
}

TEST(FrameworkObjectTest, ExceptionsAreCaughtAsPointersByTheirBase) {
  int nCaught = 0;
  try {
    AfxThrowFileException(CFileException::accessDenied, EACCES, "a.txt");
  } catch (CException* e) {
    ASSERT_TRUE(e->IsKindOf(RUNTIME_CLASS(CFileException)));
    auto* pFile = static_cast<CFileException*>(e);
    EXPECT_EQ(pFile->m_cause, CFileException::accessDenied);
    EXPECT_EQ(pFile->m_lOsError, EACCES);
    EXPECT_STREQ(pFile->m_strFileName, "a.txt");
    char szMessage[256];
    EXPECT_TRUE(e->GetErrorMessage(szMessage, sizeof szMessage));
    EXPECT_NE(std::strstr(szMessage, "a.txt"), nullptr);
    // The handler owns the exception, and all reads of its fields and message must come before
    // this call.
    e->Delete();
    ++nCaught;
  }
  const struct {
    // Lambdas without captures convert to plain function pointers, so one table can hold every
    // thrower.
    void (*pThrow)();
    CRuntimeClass* pClass;
  } throwers[] = {
      {[] { AfxThrowMemoryException(); }, RUNTIME_CLASS(CMemoryException)},
      {[] { AfxThrowResourceException(); }, RUNTIME_CLASS(CResourceException)},
      {[] { AfxThrowUserException(); }, RUNTIME_CLASS(CUserException)},
      {[] { AfxThrowNotSupportedException(); }, RUNTIME_CLASS(CNotSupportedException)},
      {[] { AfxThrowArchiveException(CArchiveException::badClass); },
       RUNTIME_CLASS(CArchiveException)},
  };
  for (const auto& t : throwers) {
    try {
      t.pThrow();
    } catch (CException* e) {
      // Compares the exact class rather than using IsKindOf, so an exception of a derived class
      // would not pass.
      EXPECT_EQ(e->GetRuntimeClass(), t.pClass);
      e->Delete();
      ++nCaught;
    }
  }
  // One file exception plus five from the table. A thrower that returned without throwing would
  // leave the count short.
  EXPECT_EQ(nCaught, 6);
}

// Two throws must deliver the same object, so no allocation is needed when memory has run out.
// Delete must leave that object intact: the second throw uses it again, and its message is read
// after both calls.
TEST(FrameworkObjectTest, MemoryExceptionIsPreallocated) {
  CException* pFirst = nullptr;
  CException* pSecond = nullptr;
  try {
    AfxThrowMemoryException();
  } catch (CException* e) {
    pFirst = e;
    e->Delete();
  }
  try {
    AfxThrowMemoryException();
  } catch (CMemoryException* e) {
    pSecond = e;
    e->Delete();
  }
  EXPECT_EQ(pFirst, pSecond);
  char szMessage[8];
  // A message cut to fit never splits a double-byte character.
  EXPECT_TRUE(pFirst->GetErrorMessage(szMessage, sizeof szMessage));
  // Eight bytes leave seven for text after the terminator. Three double-byte characters take six,
  // and half of a fourth would be needed to fill the seventh, so it stays unused.
  EXPECT_EQ(std::strlen(szMessage), 6u);
}

TEST(FrameworkObjectTest, CatchMacrosFreeTheExceptionUnlessRethrown) {
  int nDeleted = 0;
  bool bInner = false;
  // The thrown class isn't a CFileException, so the first handler is passed over and AND_CATCH
  // takes it. The macros then delete the exception on leaving the handler, which brings the count
  // to 1.
  TRY { THROW(new CFwCountedException(&nDeleted)); }
  CATCH(CFileException, e) { ADD_FAILURE() << "wrong handler"; }
  AND_CATCH(CException, e) { bInner = e->IsKindOf(RUNTIME_CLASS(CException)); }
  END_CATCH
  EXPECT_TRUE(bInner);
  EXPECT_EQ(nDeleted, 1);

  CException* pOuter = nullptr;
  try {
    TRY { THROW(new CFwCountedException(&nDeleted)); }
    // THROW_LAST passes on the same object, so the macros must not free it here. The count stays
    // at 1 until the outer handler, now the owner, calls Delete and makes it 2.
    CATCH_ALL(e) { THROW_LAST(); }
    END_CATCH_ALL
  } catch (CException* e) {
    pOuter = e;
  }
  ASSERT_NE(pOuter, nullptr);
  EXPECT_EQ(nDeleted, 1);
  pOuter->Delete();
  EXPECT_EQ(nDeleted, 2);
}

// Each errno value has one expected cause, and EINVAL stands for the codes without a cause of
// their own, which fall back to generic. Zero maps to none and makes ThrowOsError return normally.
TEST(FrameworkObjectTest, FileErrorsMapToCauses) {
  const struct {
    int nErrno;
    int nCause;
  } cases[] = {
      {0, CFileException::none},
      {ENOENT, CFileException::fileNotFound},
      {ENOTDIR, CFileException::badPath},
      {EMFILE, CFileException::tooManyOpenFiles},
      {EACCES, CFileException::accessDenied},
      {EBADF, CFileException::invalidFile},
      {ESPIPE, CFileException::badSeek},
      {EIO, CFileException::hardIO},
      {ENOSPC, CFileException::diskFull},
      {ENOLCK, CFileException::lockViolation},
      {EINVAL, CFileException::generic},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CFileException::OsErrorToException(c.nErrno), c.nCause) << c.nErrno;
  // No error, nothing thrown.
  CFileException::ThrowOsError(0);
  bool bThrown = false;
  try {
    CFileException::ThrowErrno(ENOSPC, "full.dat");
  } catch (CFileException* e) {
    // The exception keeps both the mapped cause and the raw errno value.
    bThrown = e->m_cause == CFileException::diskFull && e->m_lOsError == ENOSPC;
    e->Delete();
  }
  EXPECT_TRUE(bThrown);
}

}  // namespace
