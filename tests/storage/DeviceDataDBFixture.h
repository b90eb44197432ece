#pragma once

// A settings database created in a fresh temporary folder for each test, with
// small helpers that look at the file through the object's own connection.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DeviceDataDB.h"
#include "SQLiteStatement.h"
#include "TempFolder.h"

class DeviceDataDBTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_db.Open(m_dir.Path(), L"Test")); }

    // The single integer a query answers; -1 when it gives no row.
    int QueryInt(const char* sql)
    {
        SQLiteStatement st;
        if (m_db.m_db.Prepare(&st, sql, -1) != 0 || st.Step() != 100)
            return -1;
        return st.ColumnInt(0);
    }

    // The first column of every row, as text.
    std::vector<std::string> QueryTexts(const char* sql)
    {
        std::vector<std::string> out;
        SQLiteStatement st;
        m_db.m_db.Prepare(&st, sql, -1);
        while (st.Step() == 100)
            out.push_back(st.ColumnText(0) ? st.ColumnText(0) : "<null>");
        return out;
    }

    int Exec(const char* sql) { return m_db.m_db.Exec(sql); }

    // Makes every insert into the table whose key_code / value column equals
    // the poison value fail, to show what a failed step does mid-way.
    void PoisonInserts(const char* table, const char* column, int value)
    {
        std::string sql = std::string("CREATE TRIGGER poison_") + table + " BEFORE INSERT ON " + table +
                          " WHEN NEW." + column + " = " + std::to_string(value) +
                          " BEGIN SELECT RAISE(ABORT, 'poisoned'); END";
        ASSERT_EQ(0, Exec(sql.c_str()));
    }

    TempFolder m_dir{L"db"};    // outlives the database object
    DeviceDataDB m_db;
};
