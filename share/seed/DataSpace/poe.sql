-- SQL runs on DataSpace/test.db.
-- Select all and run it.
connect
create table if not exists city(
    name text, land text, people integer)
delete from city
insert into city values
    ('Lisbon', 'PT', 545000),
    ('Porto', 'PT', 232000),
    ('Lyon', 'FR', 522000)
commit
select land, count(*), sum(people)
    from city
    group by land

# Any other line is Python.
print(tr_conn.total_changes, 'changes')
