<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>Fixture</name>
    <message>
        <source>新标题</source>
        <translation>New caption</translation>
    </message>
</context>
</TS>
